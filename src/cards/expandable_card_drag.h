#pragma once

#include "cards/card_drag.h"

#include <QtQml/qqmlregistration.h>

namespace cards {

// The drag rules of the expandable card: two rests, expanded and collapsed, in the card's container, and
// a fling down from the collapsed rest dismisses the card when it may. Above its collapsed rest the card
// may go up to the container's top; below it, it moves by yOffset instead of topPadding.
class ExpandableCardDrag : public CardDrag {
    Q_OBJECT
    QML_ELEMENT
    // The collapsed resting position, as the card's owner gives it.
    Q_PROPERTY(qreal initialTopPadding READ initialTopPadding WRITE setInitialTopPadding NOTIFY
                   initialTopPaddingChanged)
    Q_PROPERTY(bool canDismissWithGesture READ canDismissWithGesture WRITE setCanDismissWithGesture NOTIFY
                   canDismissWithGestureChanged)

public:
    // The top of an expanded card: the height of the filter bar over the map.
    static constexpr qreal expandedTopPadding = 60;
    // How far below its collapsed position a dismissing fling must pull the card.
    static constexpr qreal flingDismissOffset = 50;

    explicit ExpandableCardDrag(QObject* parent = nullptr);

    qreal initialTopPadding() const { return m_initialTopPadding; }
    // The first value also places the card: a new card starts collapsed. Later values move only the
    // collapsed position; the card stays where it is until the next drag.
    void setInitialTopPadding(qreal padding);
    bool canDismissWithGesture() const { return m_canDismissWithGesture; }
    void setCanDismissWithGesture(bool can);

    // The card moves to its expanded or collapsed rest as after a drag: the keyboard's and a screen
    // reader's way to do what a finger does.
    Q_INVOKABLE void expand() { goToRest(0); }
    Q_INVOKABLE void collapse() { goToRest(1); }

Q_SIGNALS:
    void initialTopPaddingChanged();
    void canDismissWithGestureChanged();

protected:
    void follow(qreal dy, qreal fingerY) override;
    int chooseRest(qreal dy, qreal fingerY) override;

private:
    qreal m_initialTopPadding = 0;
    bool m_placed = false;
    bool m_canDismissWithGesture = true;
};

} // namespace cards

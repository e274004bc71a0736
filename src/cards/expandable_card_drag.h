#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace cards {

// The drag rules of the expandable card: where the card is while a finger moves it, and where it
// settles (or whether it is dismissed) when the finger lifts. Lengths are points from the top of the
// card's container; a larger top padding puts the card lower. The view binds to topPadding and
// yOffset and animates them while settling is true.
class ExpandableCardDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The collapsed resting position, as the card's owner gives it.
    Q_PROPERTY(qreal initialTopPadding READ initialTopPadding WRITE setInitialTopPadding NOTIFY
                   initialTopPaddingChanged)
    Q_PROPERTY(bool canDismissWithGesture READ canDismissWithGesture WRITE setCanDismissWithGesture NOTIFY
                   canDismissWithGestureChanged)
    // Where the current drag started, and where the card rests.
    Q_PROPERTY(qreal startingTopPadding READ startingTopPadding NOTIFY startingTopPaddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)
    // How far below its collapsed position the card is pulled.
    Q_PROPERTY(qreal yOffset READ yOffset NOTIFY yOffsetChanged)
    Q_PROPERTY(Direction direction READ direction NOTIFY directionChanged)
    // The last change came from the end of a drag: the view animates it.
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)

public:
    enum class Direction { Up, Down };
    Q_ENUM(Direction)
    enum class Outcome { Settled, Dismissed };
    Q_ENUM(Outcome)

    // The top of an expanded card: the height of the filter bar over the map.
    static constexpr qreal expandedTopPadding = 60;
    // A drag must be longer than this to move the card to the other position.
    static constexpr qreal triggerDistance = 150;
    // How far below its collapsed position a dismissing fling must pull the card.
    static constexpr qreal dismissOffset = 50;

    explicit ExpandableCardDrag(QObject* parent = nullptr);

    qreal initialTopPadding() const { return m_initialTopPadding; }
    // The first value also places the card: a new card starts collapsed. Later values move only the
    // collapsed position; the card stays where it is until the next drag.
    void setInitialTopPadding(qreal padding);
    bool canDismissWithGesture() const { return m_canDismissWithGesture; }
    void setCanDismissWithGesture(bool can);

    qreal startingTopPadding() const { return m_startingTopPadding; }
    qreal topPadding() const { return m_topPadding; }
    qreal yOffset() const { return m_yOffset; }
    Direction direction() const { return m_direction; }
    bool settling() const { return m_settling; }

    // A move of the finger, dy its vertical distance from where the drag began (positive downwards).
    Q_INVOKABLE void dragChanged(qreal dy);
    // The finger lifted after moving dy. Dismissed: the owner runs its close action and lowers the
    // card's flag; the card stays where the finger left it. Settled: the card moves to its resting
    // position.
    Q_INVOKABLE cards::ExpandableCardDrag::Outcome dragEnded(qreal dy);
    // The card moves to its expanded or collapsed rest as after a drag: the keyboard's and a screen
    // reader's way to do what a finger does.
    Q_INVOKABLE void expand();
    Q_INVOKABLE void collapse();

Q_SIGNALS:
    void initialTopPaddingChanged();
    void canDismissWithGestureChanged();
    void startingTopPaddingChanged();
    void topPaddingChanged();
    void yOffsetChanged();
    void directionChanged();
    void settlingChanged();

private:
    void setStartingTopPadding(qreal padding);
    void setTopPadding(qreal padding);
    void setYOffset(qreal offset);
    void setDirection(Direction direction);
    void setSettling(bool settling);

    qreal m_lastTransitionHeight = 0;
    qreal m_initialTopPadding = 0;
    bool m_placed = false;
    qreal m_startingTopPadding = 0;
    qreal m_topPadding = 0;
    qreal m_yOffset = 0;
    Direction m_direction = Direction::Up;
    bool m_canDismissWithGesture = true;
    bool m_settling = false;
};

} // namespace cards

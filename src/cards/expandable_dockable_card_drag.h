#pragma once

#include "cards/card_drag.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace cards {

// The drag rules of the dockable card, which rests maximized, in the middle (docked) or minimized.
// Lengths are points from the top of the screen; the rests follow the inputs, and the card starts
// minimized or in the middle once the inputs are set.
class ExpandableDockableCardDrag : public CardDrag, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The minimized position.
    Q_PROPERTY(qreal initialTopPadding READ initialTopPadding WRITE setInitialTopPadding NOTIFY inputsChanged)
    Q_PROPERTY(qreal dockerHeight READ dockerHeight WRITE setDockerHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal topExtraAppendingViewHeight READ topExtraAppendingViewHeight WRITE
                   setTopExtraAppendingViewHeight NOTIFY inputsChanged)
    Q_PROPERTY(bool hasMiddle READ hasMiddle WRITE setHasMiddle NOTIFY inputsChanged)
    // The height of the screen the card lies on.
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY inputsChanged)
    Q_PROPERTY(bool shouldMinimize READ shouldMinimize WRITE setShouldMinimize NOTIFY inputsChanged)
    Q_PROPERTY(qreal middlePadding READ middlePadding NOTIFY inputsChanged)
    Q_PROPERTY(qreal fullscreenTopPosX READ fullscreenTopPosX NOTIFY inputsChanged)

public:
    enum class PositionMode { Minimize, Maximize, Middle };
    Q_ENUM(PositionMode)

    explicit ExpandableDockableCardDrag(QObject* parent = nullptr);

    qreal initialTopPadding() const { return m_initialTopPadding; }
    void setInitialTopPadding(qreal padding);
    qreal dockerHeight() const { return m_dockerHeight; }
    void setDockerHeight(qreal height);
    qreal topExtraAppendingViewHeight() const { return m_topExtraAppendingViewHeight; }
    void setTopExtraAppendingViewHeight(qreal height);
    bool hasMiddle() const { return m_hasMiddle; }
    void setHasMiddle(bool hasMiddle);
    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);
    bool shouldMinimize() const { return m_shouldMinimize; }
    void setShouldMinimize(bool shouldMinimize);

    qreal middlePadding() const { return m_screenHeight - m_dockerHeight - m_topExtraAppendingViewHeight; }
    qreal fullscreenTopPosX() const { return 40 - m_topExtraAppendingViewHeight; }

    // Places the card at its start: minimized when it should be, else in the middle.
    Q_INVOKABLE void reset();
    // The owner's requests; neither reports a position.
    Q_INVOKABLE void collapse();
    Q_INVOKABLE void refresh(qreal topPadding);
    // The card moves to the rest of mode and the owner is told, as after a drag: the keyboard's and a
    // screen reader's way to do what a finger does.
    Q_INVOKABLE void moveTo(cards::ExpandableDockableCardDrag::PositionMode mode);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    // Where the card settled after a drag.
    void positionSettled(cards::ExpandableDockableCardDrag::PositionMode mode);

protected:
    int chooseRest(qreal dy, qreal fingerY) override;
    void aboutToMove() override { m_awaitsScreenHeight = false; }

private:
    template <typename T>
    void setInput(T& field, T value);

    qreal m_initialTopPadding = 0;
    qreal m_dockerHeight = 0;
    qreal m_topExtraAppendingViewHeight = 0;
    bool m_hasMiddle = true;
    qreal m_screenHeight = 0;
    bool m_shouldMinimize = true;
    // The screen's height was unknown when the card was placed: it is placed again once it is known,
    // unless the user or the owner has moved it by then.
    bool m_awaitsScreenHeight = false;
};

} // namespace cards

/*
 * Derives three resting positions from the card's inputs and decides which one a drag ends at.
 * Every changed input goes through setInput(), which renews the rests, and the rest signal is
 * translated into a PositionMode for the owner. The first placement waits for componentComplete(),
 * and is repeated if the screen height comes later.
 */
#include "cards/expandable_dockable_card_drag.h"

#include <cmath>

namespace cards {

namespace {

using Mode = ExpandableDockableCardDrag::PositionMode;

// Indexes into the list given to setRests(), so both must keep the same order.
constexpr int maximized = 0;
constexpr int middle = 1;
constexpr int minimized = 2;

} // namespace

ExpandableDockableCardDrag::ExpandableDockableCardDrag(QObject* parent)
    : CardDrag(parent)
{
    setRests({fullscreenTopPosX(), middlePadding(), m_initialTopPadding});
    connect(this, &CardDrag::rest, this, [this](int index) {
        emit positionSettled(index == maximized ? Mode::Maximize
                             : index == middle  ? Mode::Middle
                                                : Mode::Minimize);
    });
}

// The rests are renewed before the signal, so a listener finds them in step with the new input. An
// equal value does neither.
template <typename T>
void ExpandableDockableCardDrag::setInput(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    setRests({fullscreenTopPosX(), middlePadding(), m_initialTopPadding});
    emit inputsChanged();
}

void ExpandableDockableCardDrag::setInitialTopPadding(qreal padding)
{
    setInput(m_initialTopPadding, padding);
}

void ExpandableDockableCardDrag::setDockerHeight(qreal height)
{
    setInput(m_dockerHeight, height);
}

void ExpandableDockableCardDrag::setTopExtraAppendingViewHeight(qreal height)
{
    setInput(m_topExtraAppendingViewHeight, height);
}

void ExpandableDockableCardDrag::setHasMiddle(bool hasMiddle)
{
    setInput(m_hasMiddle, hasMiddle);
}

void ExpandableDockableCardDrag::setScreenHeight(qreal height)
{
    setInput(m_screenHeight, height);
    if (m_awaitsScreenHeight && height > 0)
        reset();
}

void ExpandableDockableCardDrag::componentComplete()
{
    reset();
    // Set after reset(), so that nothing in that placement can lower the mark through
    // aboutToMove().
    m_awaitsScreenHeight = m_screenHeight <= 0;
}

void ExpandableDockableCardDrag::setShouldMinimize(bool shouldMinimize)
{
    setInput(m_shouldMinimize, shouldMinimize);
}

void ExpandableDockableCardDrag::reset()
{
    placeAtRest(m_shouldMinimize ? minimized : middle);
}

void ExpandableDockableCardDrag::collapse()
{
    settleAt(m_initialTopPadding);
}

void ExpandableDockableCardDrag::moveTo(PositionMode mode)
{
    // Middle without a middle rest falls through to minimized.
    goToRest(mode == Mode::Maximize ? maximized : mode == Mode::Middle && m_hasMiddle ? middle : minimized);
}

void ExpandableDockableCardDrag::refresh(qreal topPadding)
{
    settleAt(topPadding);
}

int ExpandableDockableCardDrag::chooseRest(qreal dy, qreal)
{
    const qreal d = std::abs(dy);
    const qreal t = topPadding();
    const qreal s = startingTopPadding();
    const qreal i = m_initialTopPadding;
    const qreal m = middlePadding();
    const qreal travel = switchTravel();

    if (t > i)
        return minimized;
    // From the minimized rest any pull up leaves it when there is a middle; switchTravel() is not
    // asked. With a dockerHeight of 300, 200 up ends in the middle and 320 up maximized.
    if (s == i) {
        if (s <= t)
            return minimized;
        if (m_hasMiddle)
            return d > m_dockerHeight ? maximized : middle;
        return d > travel ? maximized : -1;
    }
    if (m_hasMiddle && s == m) {
        // Too short a pull gives -1, which names none of the rests; a longer one goes one rest up
        // or down by its direction.
        if (d <= travel)
            return -1;
        return s > t ? maximized : minimized;
    }
    // Begun maximized, or where a refresh left the card. With a middle, the length is compared with the
    // middle position's top padding itself.
    if (m_hasMiddle) {
        // With the middle at 500 and a start at 40, a pull of 520 skips the middle and minimizes,
        // while 300 ends in the middle if switchTravel() is less.
        if (d > m)
            return minimized;
        return d > travel ? middle : -1;
    }
    return d > travel ? minimized : -1;
}

} // namespace cards

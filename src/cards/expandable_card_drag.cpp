#include "cards/expandable_card_drag.h"

#include <cmath>

namespace cards {

ExpandableCardDrag::ExpandableCardDrag(QObject* parent)
    : QObject(parent)
{
}

void ExpandableCardDrag::setInitialTopPadding(qreal padding)
{
    const bool first = !m_placed;
    m_placed = true;
    if (first) {
        setStartingTopPadding(padding);
        setTopPadding(padding);
    }
    if (m_initialTopPadding == padding)
        return;
    m_initialTopPadding = padding;
    emit initialTopPaddingChanged();
}

void ExpandableCardDrag::setCanDismissWithGesture(bool can)
{
    if (m_canDismissWithGesture == can)
        return;
    m_canDismissWithGesture = can;
    emit canDismissWithGestureChanged();
}

void ExpandableCardDrag::dragChanged(qreal dy)
{
    setSettling(false);
    const qreal a = m_startingTopPadding + dy;
    if (a <= 0) {
        // The card cannot go above the top of its container.
        setTopPadding(0);
        setYOffset(0);
    } else if (a >= m_initialTopPadding) {
        // Below its collapsed position the card moves by offset instead of padding.
        setTopPadding(m_initialTopPadding);
        setYOffset(dy - std::abs(m_startingTopPadding - m_initialTopPadding));
    } else {
        setYOffset(0);
        setTopPadding(a);
    }
    setDirection(dy > m_lastTransitionHeight ? Direction::Down : Direction::Up);
    m_lastTransitionHeight = dy;
}

ExpandableCardDrag::Outcome ExpandableCardDrag::dragEnded(qreal dy)
{
    m_lastTransitionHeight = 0;
    const qreal distance = std::abs(dy);
    const bool down = m_direction == Direction::Down;
    // A fling below the collapsed position dismisses the card when it may; otherwise the card settles
    // like after any other drag rather than staying displaced.
    if (m_canDismissWithGesture && m_yOffset > dismissOffset && distance > triggerDistance && down)
        return Outcome::Dismissed;

    qreal target;
    if (m_topPadding >= m_initialTopPadding)
        target = m_initialTopPadding;
    else if (m_startingTopPadding == m_initialTopPadding)
        target = !down && distance > triggerDistance ? expandedTopPadding : m_initialTopPadding;
    else
        target = down && distance > triggerDistance ? m_initialTopPadding : expandedTopPadding;

    setSettling(true);
    setStartingTopPadding(target);
    setTopPadding(m_startingTopPadding);
    setYOffset(0);
    return Outcome::Settled;
}

void ExpandableCardDrag::expand()
{
    m_lastTransitionHeight = 0;
    setSettling(true);
    setStartingTopPadding(expandedTopPadding);
    setTopPadding(m_startingTopPadding);
    setYOffset(0);
}

void ExpandableCardDrag::collapse()
{
    m_lastTransitionHeight = 0;
    setSettling(true);
    setStartingTopPadding(m_initialTopPadding);
    setTopPadding(m_startingTopPadding);
    setYOffset(0);
}

void ExpandableCardDrag::setStartingTopPadding(qreal padding)
{
    if (m_startingTopPadding == padding)
        return;
    m_startingTopPadding = padding;
    emit startingTopPaddingChanged();
}

void ExpandableCardDrag::setTopPadding(qreal padding)
{
    if (m_topPadding == padding)
        return;
    m_topPadding = padding;
    emit topPaddingChanged();
}

void ExpandableCardDrag::setYOffset(qreal offset)
{
    if (m_yOffset == offset)
        return;
    m_yOffset = offset;
    emit yOffsetChanged();
}

void ExpandableCardDrag::setDirection(Direction direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    emit directionChanged();
}

void ExpandableCardDrag::setSettling(bool settling)
{
    if (m_settling == settling)
        return;
    m_settling = settling;
    emit settlingChanged();
}

} // namespace cards

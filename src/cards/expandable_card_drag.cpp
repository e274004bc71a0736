/*
 * Splits a drag between the card's top padding and yOffset, then picks the rest it ends at: 0 is
 * expanded and 1 collapsed, their order in setRests().
 */
#include "cards/expandable_card_drag.h"

#include <cmath>

namespace cards {

ExpandableCardDrag::ExpandableCardDrag(QObject* parent)
    : CardDrag(parent)
{
    setDismissOffset(flingDismissOffset);
}

void ExpandableCardDrag::setInitialTopPadding(qreal padding)
{
    // m_placed, not the value, tells the first call: a first padding of 0 equals the default and
    // sends no signal, yet still places the card.
    const bool first = !m_placed;
    m_placed = true;
    setRests({expandedTopPadding, padding});
    if (first)
        placeAtRest(1);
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
    setDismissOffset(can ? flingDismissOffset : -1);
    emit canDismissWithGestureChanged();
}

void ExpandableCardDrag::follow(qreal dy, qreal)
{
    const qreal a = startingTopPadding() + dy;
    if (a <= 0) {
        // The card cannot go above the top of its container.
        setTopPadding(0);
        setYOffset(0);
    } else if (a >= m_initialTopPadding) {
        setTopPadding(m_initialTopPadding);
        // Only the travel past the collapsed rest counts: from 60 with the rest at 400, a dy of
        // 360 gives 360 - 340 = 20.
        setYOffset(dy - std::abs(startingTopPadding() - m_initialTopPadding));
    } else {
        setYOffset(0);
        setTopPadding(a);
    }
}

int ExpandableCardDrag::chooseRest(qreal dy, qreal)
{
    const bool far = std::abs(dy) > switchTravel();
    const bool down = direction() == Direction::Down;
    if (topPadding() >= m_initialTopPadding)
        return 1;
    // From the collapsed rest only a long pull up expands; from elsewhere only a long pull down
    // collapses.
    if (startingTopPadding() == m_initialTopPadding)
        return !down && far ? 0 : 1;
    return down && far ? 1 : 0;
}

} // namespace cards

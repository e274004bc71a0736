#include "cards/expandable_dockable_card_drag.h"

#include <algorithm>
#include <cmath>

namespace cards {

ExpandableDockableCardDrag::ExpandableDockableCardDrag(QObject* parent)
    : QObject(parent)
{
}

template <typename T>
void ExpandableDockableCardDrag::setInput(T& field, T value)
{
    if (field == value)
        return;
    field = value;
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
    m_awaitsScreenHeight = m_screenHeight <= 0;
}

void ExpandableDockableCardDrag::setShouldMinimize(bool shouldMinimize)
{
    setInput(m_shouldMinimize, shouldMinimize);
}

void ExpandableDockableCardDrag::reset()
{
    m_awaitsScreenHeight = false;
    setSettling(false);
    const qreal start = m_shouldMinimize ? m_initialTopPadding : middlePadding();
    setStartingTopPadding(start);
    setTopPadding(start);
}

void ExpandableDockableCardDrag::dragChanged(qreal dy)
{
    m_awaitsScreenHeight = false;
    setSettling(false);
    const qreal c = m_startingTopPadding + dy;
    // Never below the minimized position nor above the maximized one.
    setTopPadding(c >= m_initialTopPadding ? m_initialTopPadding : std::max(c, fullscreenTopPosX()));
}

void ExpandableDockableCardDrag::dragEnded(qreal dy)
{
    // The owner hears of the new rest before the card starts moving to it.
    if (const std::optional<PositionMode> mode = updatePosition(std::abs(dy)))
        emit positionSettled(*mode);
    settleAt(m_startingTopPadding);
}

void ExpandableDockableCardDrag::collapse()
{
    setStartingTopPadding(m_initialTopPadding);
    settleAt(m_startingTopPadding);
}

void ExpandableDockableCardDrag::moveTo(PositionMode mode)
{
    const qreal padding = mode == PositionMode::Maximize ? fullscreenTopPosX()
        : mode == PositionMode::Middle && m_hasMiddle ? middlePadding()
                                                       : m_initialTopPadding;
    setStartingTopPadding(padding);
    emit positionSettled(mode == PositionMode::Middle && !m_hasMiddle ? PositionMode::Minimize : mode);
    settleAt(m_startingTopPadding);
}

void ExpandableDockableCardDrag::refresh(qreal topPadding)
{
    setStartingTopPadding(topPadding);
    settleAt(m_startingTopPadding);
}

std::optional<ExpandableDockableCardDrag::PositionMode> ExpandableDockableCardDrag::updatePosition(qreal d)
{
    const qreal t = m_topPadding;
    const qreal s = m_startingTopPadding;
    const qreal i = m_initialTopPadding;
    const qreal m = middlePadding();
    const qreal f = fullscreenTopPosX();
    const auto settle = [this](qreal padding, PositionMode mode) {
        setStartingTopPadding(padding);
        return std::optional<PositionMode>(mode);
    };

    if (t > i)
        return settle(i, PositionMode::Minimize);
    if (s == i) {
        if (s <= t)
            return settle(i, PositionMode::Minimize);
        if (m_hasMiddle)
            return d > m_dockerHeight ? settle(f, PositionMode::Maximize) : settle(m, PositionMode::Middle);
        if (d > triggerDistance)
            return settle(f, PositionMode::Maximize);
        return std::nullopt;
    }
    if (m_hasMiddle && s == m) {
        if (d <= triggerDistance)
            return std::nullopt;
        return s > t ? settle(f, PositionMode::Maximize) : settle(i, PositionMode::Minimize);
    }
    // Begun maximized, or where a refresh left the card. With a middle, the length is compared with the
    // middle position's top padding itself.
    if (m_hasMiddle) {
        if (d > m)
            return settle(i, PositionMode::Minimize);
        if (d > triggerDistance)
            return settle(m, PositionMode::Middle);
        return std::nullopt;
    }
    if (d > triggerDistance)
        return settle(i, PositionMode::Minimize);
    return std::nullopt;
}

void ExpandableDockableCardDrag::settleAt(qreal padding)
{
    m_awaitsScreenHeight = false;
    setSettling(true);
    setTopPadding(padding);
}

void ExpandableDockableCardDrag::setStartingTopPadding(qreal padding)
{
    if (m_startingTopPadding == padding)
        return;
    m_startingTopPadding = padding;
    emit startingTopPaddingChanged();
}

void ExpandableDockableCardDrag::setTopPadding(qreal padding)
{
    if (m_topPadding == padding)
        return;
    m_topPadding = padding;
    emit topPaddingChanged();
}

void ExpandableDockableCardDrag::setSettling(bool settling)
{
    if (m_settling == settling)
        return;
    m_settling = settling;
    emit settlingChanged();
}

} // namespace cards

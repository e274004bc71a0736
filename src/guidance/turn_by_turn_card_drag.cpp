/*
 * Turns finger travel into the card's top padding. dragChanged moves the card with the finger,
 * dragEnded picks a rest by position first and travel second, and rest() sets the state fields
 * together before its one signal, so a listener sees them agree.
 */
#include "guidance/turn_by_turn_card_drag.h"

#include <cmath>

namespace guidance {

TbTCardDrag::TbTCardDrag(QObject* parent)
    : QObject(parent)
{
}

void TbTCardDrag::setLowPadding(qreal padding)
{
    if (padding == m_lowPadding)
        return;
    m_lowPadding = padding;
    Q_EMIT lowPaddingChanged();
    // The card starts low.
    if (!m_isUp)
        rest(false, false);
}

void TbTCardDrag::dragChanged(qreal fingerY, qreal dy)
{
    if (std::abs(dy) < dragThreshold)
        return;
    // Low, the card follows the finger up only; up, down only.
    if ((!m_isUp && dy < 0) || (m_isUp && dy > 0)) {
        m_topPadding = fingerY;
        m_settling = false;
        Q_EMIT topPaddingChanged();
    }
}

void TbTCardDrag::dragEnded(qreal fingerY, qreal dy)
{
    if (std::abs(dy) < dragThreshold && m_topPadding == (m_isUp ? m_fullPadding : m_lowPadding))
        return;
    // Leaving the span between the two rests decides before travel does. With lowPadding 600, a
    // pull from 600 to 400 travels 200, more than 150, and ends up; a pull to 500 travels 100 and
    // falls back.
    if (m_topPadding < m_fullPadding || fingerY < m_fullPadding)
        rest(true, true);
    else if (m_topPadding > m_lowPadding || fingerY > m_lowPadding)
        rest(false, true);
    else if (std::abs(dy) > switchTravel)
        rest(!m_isUp, true);
    else
        rest(m_isUp, true);
}

void TbTCardDrag::rest(bool up, bool settling)
{
    m_isUp = up;
    m_topPadding = up ? m_fullPadding : m_lowPadding;
    m_settling = settling;
    Q_EMIT topPaddingChanged();
}

} // namespace guidance

/*
 * Moves a card between three resting positions by following a drag and choosing where it settles
 * on release. Positions are paddings from the top, so a larger value means a lower card. The
 * paddings have to be set through setPaddings before start or a drag can use them. Live moves are
 * not animated, while settling through setViewPosition is.
 */
#include "journeys/journey_expandable_card_drag.h"

#include <cmath>

namespace journeys {

JourneyExpandableCardDrag::JourneyExpandableCardDrag(QObject* parent)
    : QObject(parent)
{
}

// Only stores the values and signals; the card keeps its present padding until the next drag,
// start or change of position.
void JourneyExpandableCardDrag::setPaddings(qreal fullScreen, qreal normal, qreal minimized,
                                            qreal topExtraAppendingViewHeight, qreal screenHeight)
{
    m_topPaddingForFullScreen = fullScreen;
    m_topPaddingForNormal = normal;
    m_topPaddingForMinimized = minimized;
    m_topExtraAppendingViewHeight = topExtraAppendingViewHeight;
    m_screenHeight = screenHeight;
    Q_EMIT paddingsChanged();
}

void JourneyExpandableCardDrag::start(ViewMode mode, qreal topPadding)
{
    if (m_viewMode != mode) {
        m_viewMode = mode;
        Q_EMIT viewModeChanged();
    }
    setTopPadding(topPadding, false);
}

qreal JourneyExpandableCardDrag::paddingFor(ViewMode mode) const
{
    switch (mode) {
    case ViewMode::fullScreen:
        return m_topPaddingForFullScreen;
    case ViewMode::normal:
        return m_topPaddingForNormal;
    case ViewMode::minimized:
        break;
    }
    return m_topPaddingForMinimized;
}

void JourneyExpandableCardDrag::follow(qreal location)
{
    // The finger holds the card just below its top strip.
    if (m_screenHeight > location)
        setTopPadding(location - m_topExtraAppendingViewHeight, false);
}

void JourneyExpandableCardDrag::dragChanged(qreal translation, qreal location)
{
    switch (m_viewMode) {
    case ViewMode::fullScreen:
        // A full-screen card moves only once it is pulled down by more than the strip's height, a
        // minimized one on any upward pull. A normal card stays put until release.
        if (translation > m_topExtraAppendingViewHeight)
            follow(location);
        break;
    case ViewMode::minimized:
        if (translation < 0)
            follow(location);
        break;
    case ViewMode::normal:
        break;
    }
}

void JourneyExpandableCardDrag::dragEnded(qreal translation, qreal location)
{
    const qreal p = m_topPadding;
    const qreal length = std::abs(translation);
    // Positions beyond the outer paddings are settled first, whatever the length of the drag.
    if (p < m_topPaddingForFullScreen || location < m_topPaddingForFullScreen) {
        setViewPosition(ViewMode::fullScreen);
    } else if (p > m_topPaddingForMinimized || location > m_topPaddingForMinimized) {
        setViewPosition(ViewMode::minimized);
    } else if (length <= snapDistance) {
        // Too short a drag returns the card to the position it had.
        setViewPosition(m_viewMode);
    } else if (m_viewMode == ViewMode::minimized) {
        // With normal at 253 and minimized at 659, an upward drag of up to 406 plus snapDistance
        // stops at normal; a longer one goes on to full screen.
        setViewPosition(length <= m_topPaddingForMinimized - m_topPaddingForNormal + snapDistance
                            ? ViewMode::normal
                            : ViewMode::fullScreen);
    } else if (m_viewMode == ViewMode::fullScreen) {
        // When normal and minimized coincide there is no middle step, so the card goes straight to
        // minimized.
        if (length > m_topPaddingForNormal - m_topPaddingForFullScreen + snapDistance ||
            m_topPaddingForNormal == m_topPaddingForMinimized)
            setViewPosition(ViewMode::minimized);
        else
            setViewPosition(ViewMode::normal);
    } else {
        setViewPosition(translation >= 0 ? ViewMode::minimized : ViewMode::fullScreen);
    }
}

void JourneyExpandableCardDrag::setViewPosition(ViewMode mode)
{
    // Read before the signals, so a handler that calls setPaddings doesn't alter the target of
    // this move.
    const qreal target = paddingFor(mode);
    if (m_viewMode != mode) {
        m_viewMode = mode;
        Q_EMIT viewModeChanged();
    }
    // Sent even when the mode is unchanged, as after a short drag that springs back.
    Q_EMIT updateView(mode == ViewMode::fullScreen);
    setTopPadding(target, true);
}

void JourneyExpandableCardDrag::showMap(bool show)
{
    setViewPosition(show ? ViewMode::minimized : ViewMode::fullScreen);
}

void JourneyExpandableCardDrag::setTopPadding(qreal padding, bool animating)
{
    m_topPadding = padding;
    // Set before the signal, so that handlers see the flag that belongs to this move.
    m_animating = animating;
    Q_EMIT topPaddingChanged();
}

} // namespace journeys

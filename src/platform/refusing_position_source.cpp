/*
 * Answers each request for positions with an access error, until a test supplies a fix.
 */
#include "platform/refusing_position_source.h"

namespace platform {

RefusingPositionSource::RefusingPositionSource()
    : QGeoPositionInfoSource(nullptr)
{
}

QGeoPositionInfo RefusingPositionSource::lastKnownPosition(bool) const
{
    return {};
}

void RefusingPositionSource::startUpdates()
{
    // Stored before the signal, so a slot that reads error() already sees the refusal.
    m_error = AccessError;
    Q_EMIT errorOccurred(m_error);
}

void RefusingPositionSource::requestUpdate(int)
{
    // The timeout plays no part, as the refusal comes at once.
    startUpdates();
}

void RefusingPositionSource::grant(const QGeoPositionInfo& fix)
{
    m_error = NoError;
    Q_EMIT positionUpdated(fix);
}

} // namespace platform

/*
 * Holds the single delegate of a location source and gives the delegate's callbacks defaults that
 * do nothing.
 */
#include "platform/location_source.h"

#include "rx/scheduler.h"

namespace platform {

void LocationSourceDelegate::didUpdateLocations(const QList<DeviceLocation>&) {}

void LocationSourceDelegate::didFailWithError(const LocationError&) {}

void LocationSourceDelegate::didChangeAuthorization(LocationAuthorizationStatus) {}

void LocationSourceDelegate::didUpdateHeading(const DeviceHeading&) {}

bool LocationSourceDelegate::shouldDisplayHeadingCalibration()
{
    return false;
}

LocationSource::LocationSource() = default;

LocationSource::~LocationSource()
{
    *m_alive = false;
}

void LocationSource::setDelegate(LocationSourceDelegate* delegate)
{
    m_delegate = delegate;
    // A post still queued for the previous delegate fails the comparison below.
    if (!delegate)
        return;
    std::weak_ptr<bool> alive = m_alive;
    // The status is read when the post runs, not now. Installing the same delegate twice before
    // then reports it twice.
    rx::Scheduler::main().post([this, alive, delegate] {
        // Only the delegate that is still installed hears it.
        if (!alive.expired() && m_delegate == delegate)
            delegate->didChangeAuthorization(authorizationStatus());
    });
}

} // namespace platform

/*
 * Turns a location source's callbacks into subjects, with each callback sending before it returns.
 */
#include "platform/location_stream.h"

namespace platform {

LocationStream::LocationStream(std::shared_ptr<LocationSource> source)
    : m_source(std::move(source))
{
    // Needs a non-null source.
    m_source->setDelegate(this);
}

LocationStream::~LocationStream()
{
    // A delegate installed since then is left in place.
    if (m_source->delegate() == this)
        m_source->setDelegate(nullptr);
}

void LocationStream::didUpdateLocations(const QList<DeviceLocation>& locations)
{
    if (locations.isEmpty()) {
        m_position.send(std::nullopt);
        return;
    }
    // An update of three fixes sends only the third; the other two are dropped.
    const DeviceLocation newest = locations.last();
    m_position.send(newest);
    m_fixes.send(newest);
}

void LocationStream::didFailWithError(const LocationError& error)
{
    m_lastError = error;
    m_position.send(std::nullopt);
}

void LocationStream::didChangeAuthorization(LocationAuthorizationStatus status)
{
    // NotDetermined clears the position too, not just a refusal.
    if (!LocationSource::isAuthorized(status))
        m_position.send(std::nullopt);
    m_authorization.send(status);
}

void LocationStream::didUpdateHeading(const DeviceHeading& heading)
{
    m_headings.send(heading);
}

} // namespace platform

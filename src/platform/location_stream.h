#pragma once

#include "platform/location_source.h"
#include "rx/current_value_subject.h"
#include "rx/passthrough_subject.h"

#include <memory>
#include <optional>

namespace platform {

// The app's one stream of positions: it is the location source's only delegate and hands what the
// source reports to every subscriber, as the source reports it (speed in metres per second), on the
// main thread and synchronously. The backend's location service, the map's position marker and
// guidance each subscribe here.
class LocationStream final : public LocationSourceDelegate {
public:
    // Makes itself the source's delegate; it changes none of the source's settings.
    explicit LocationStream(std::shared_ptr<LocationSource> source);
    ~LocationStream() override;
    LocationStream(const LocationStream&) = delete;
    LocationStream& operator=(const LocationStream&) = delete;

    LocationSource& source() const { return *m_source; }

    // The newest fix, or nothing once it is lost: an empty update, a failure or lost authorisation.
    const rx::CurrentValueSubject<std::optional<DeviceLocation>>& position() const { return m_position; }
    // Each new fix (the newest of an update) as it comes, after position() has it; no replay.
    const rx::PassthroughSubject<DeviceLocation>& fixes() const { return m_fixes; }
    // Every authorisation status the source reports, after an unauthorised one has cleared the position.
    const rx::PassthroughSubject<LocationAuthorizationStatus>& authorization() const
    {
        return m_authorization;
    }
    const rx::PassthroughSubject<DeviceHeading>& headings() const { return m_headings; }

    // The last failure the source reported, until cleared; recorded before the absent position goes out.
    const std::optional<LocationError>& lastError() const { return m_lastError; }
    void clearLastError() { m_lastError.reset(); }

    // LocationSourceDelegate
    void didUpdateLocations(const QList<DeviceLocation>& locations) override;
    void didFailWithError(const LocationError& error) override;
    void didChangeAuthorization(LocationAuthorizationStatus status) override;
    void didUpdateHeading(const DeviceHeading& heading) override;
    bool shouldDisplayHeadingCalibration() override { return true; }

private:
    std::shared_ptr<LocationSource> m_source;
    rx::CurrentValueSubject<std::optional<DeviceLocation>> m_position{std::nullopt};
    rx::PassthroughSubject<DeviceLocation> m_fixes;
    rx::PassthroughSubject<LocationAuthorizationStatus> m_authorization;
    rx::PassthroughSubject<DeviceHeading> m_headings;
    std::optional<LocationError> m_lastError;
};

} // namespace platform

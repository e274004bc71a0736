#pragma once

#include "platform/location_source.h"

#include <QGeoPositionInfoSource>

#include <memory>
#include <optional>

class QGeoPositionInfo;

namespace platform {

// The device location over Qt Positioning. There is no permission prompt on this platform: with a
// position source the app counts as authorised always (a desktop does not stop a running app's
// positions when its window is not in front), without one as restricted. A source that refuses access
// turns the status to denied until it delivers a fix again; each change reaches the delegate. Headings
// come from the course over ground of the fixes (there is no compass), so they arrive only while moving.
// Everything reaches the delegate on a later turn of the main loop, never inside a call to the source;
// a fix still queued when updates stop is dropped.
class QtLocationSource final : public LocationSource {
public:
    // The environment variable that names an NMEA log to replay as the device's trip.
    static constexpr const char* nmeaLogVariable = "LUMRA_NMEA_LOG";

    // A null source means this machine has no positioning.
    explicit QtLocationSource(std::unique_ptr<QGeoPositionInfoSource> source);
    ~QtLocationSource() override;

    // The replay of the log named by LUMRA_NMEA_LOG when it is set, else the platform's default
    // source, else none.
    static std::unique_ptr<QtLocationSource> createDefault();
    // Replays an NMEA log at the pace of its own time stamps; null when the file cannot be read.
    static std::unique_ptr<QGeoPositionInfoSource> createNmeaReplay(const QString& path);

    static DeviceLocation toDeviceLocation(const QGeoPositionInfo& info);
    // Nothing when the fix has no course.
    static std::optional<DeviceHeading> toDeviceHeading(const QGeoPositionInfo& info);

    LocationAuthorizationStatus authorizationStatus() const override;
    void requestAlwaysAuthorization() override;
    void requestWhenInUseAuthorization() override;
    void requestTemporaryFullAccuracyAuthorization(const QString& purposeKey) override;
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    void startUpdatingHeading() override;
    void stopUpdatingHeading() override;

    bool hasPositionSource() const { return m_source != nullptr; }

private:
    void updateRunning();
    void positionUpdated(const QGeoPositionInfo& info);
    void errorOccurred(QGeoPositionInfoSource::Error error);
    // Records the source's answer on access; the delegate hears a change on a later turn.
    void setAccessDenied(bool denied);

    std::unique_ptr<QGeoPositionInfoSource> m_source;
    bool m_updatingLocation = false;
    bool m_updatingHeading = false;
    bool m_running = false;
    bool m_accessDenied = false;
};

} // namespace platform

#pragma once

#include "backend/user_location_data_source.h"
#include "platform/location_source.h"

#include <QObject>

#include <memory>
#include <optional>

namespace backend {

// The one source of the device position: publishes the latest fix as a coordinate (speed in km/h), or
// nothing when there is none, and keeps the latest usable heading. Positions are published on the
// main thread, synchronously, as the location source reports them.
class LumraLocationManager final : public QObject,
                                   public platform::LocationSourceDelegate,
                                   public UserLocationDataSource {
    Q_OBJECT
public:
    // Makes itself the source's delegate; it changes none of the source's settings.
    explicit LumraLocationManager(std::shared_ptr<platform::LocationSource> coreLocationManager,
                                  QObject* parent = nullptr);
    ~LumraLocationManager() override;

    // The manager that the composition root installed; made over this machine's location source on
    // first use when none is.
    static LumraLocationManager& sharedInstance();
    // The root and tests install theirs (not owned; nullptr: the next use makes the app's).
    static void setSharedInstance(LumraLocationManager* manager);

    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override
    {
        return m_usersLocation;
    }
    bool hasLocationPermissions() const override;

    // The last failure the source reported, until cleared.
    const std::optional<platform::LocationError>& lastError() const { return m_lastError; }
    void clearLastError() { m_lastError.reset(); }

    // Degrees; -1 until the first usable heading.
    double userHeading() const { return m_userHeading; }
    void startUpdateHeading();

    platform::LocationSource& coreLocationManager() const { return *m_coreLocationManager; }

    // platform::LocationSourceDelegate
    void didUpdateLocations(const QList<platform::DeviceLocation>& locations) override;
    void didFailWithError(const platform::LocationError& error) override;
    void didChangeAuthorization(platform::LocationAuthorizationStatus status) override;
    void didUpdateHeading(const platform::DeviceHeading& heading) override;
    bool shouldDisplayHeadingCalibration() override { return true; }

    // The published form of a fix: km/h from m/s, an unknown (negative) speed as -1.
    static model::Coordinate coordinate(const platform::DeviceLocation& location);

private:
    rx::CurrentValueSubject<OptionalCoordinate> m_usersLocation{std::nullopt};
    std::optional<platform::LocationError> m_lastError;
    std::shared_ptr<platform::LocationSource> m_coreLocationManager;
    double m_userHeading = -1;
};

} // namespace backend

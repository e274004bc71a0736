#pragma once

#include "backend/analytics_use_case.h"
#include "backend/user_location_data_source.h"
#include "platform/location_source.h"
#include "platform/location_stream.h"
#include "rx/cancellable.h"

#include <QObject>

#include <memory>
#include <optional>

namespace backend {

// The backend's location service over the app's one position stream: republishes the latest fix as a
// coordinate (speed in km/h, the model's unit), or nothing when there is none, starts the updates once
// authorised, and keeps the latest usable heading. Positions are published on the main thread,
// synchronously, as the stream hands them on.
class LumraLocationManager final : public QObject, public UserLocationDataSource {
    Q_OBJECT
public:
    // Subscribes to the stream; it changes none of the source's settings. The switching on and off of
    // location services is reported to the analytics, which must outlive the manager (null: to none).
    explicit LumraLocationManager(std::shared_ptr<platform::LocationStream> positions,
                                  AnalyticsUseCase* analytics = nullptr, QObject* parent = nullptr);
    // Over a stream of its own made from the source.
    explicit LumraLocationManager(std::shared_ptr<platform::LocationSource> coreLocationManager,
                                  AnalyticsUseCase* analytics = nullptr, QObject* parent = nullptr);
    ~LumraLocationManager() override;

    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override
    {
        return m_usersLocation;
    }
    bool hasLocationPermissions() const override;

    // The last failure the source reported, until cleared.
    const std::optional<platform::LocationError>& lastError() const { return m_positions->lastError(); }
    void clearLastError() { m_positions->clearLastError(); }

    // Degrees; -1 until the first usable heading.
    double userHeading() const { return m_userHeading; }
    void startUpdateHeading();

    platform::LocationSource& coreLocationManager() const { return m_positions->source(); }
    // The stream this service follows, for the map's marker and guidance to follow too.
    const std::shared_ptr<platform::LocationStream>& positionStream() const { return m_positions; }

    // The published form of a fix: km/h from m/s, an unknown (negative) speed as -1.
    static model::Coordinate coordinate(const platform::DeviceLocation& location);

private:
    void authorizationChanged(platform::LocationAuthorizationStatus status);
    void headingUpdated(const platform::DeviceHeading& heading);

    void report(AnalyticsConstants::FirebaseEvent event);

    AnalyticsUseCase* m_analytics;
    rx::CurrentValueSubject<OptionalCoordinate> m_usersLocation{std::nullopt};
    std::shared_ptr<platform::LocationStream> m_positions;
    double m_userHeading = -1;
    rx::CancellableSet m_subscriptions;
};

} // namespace backend

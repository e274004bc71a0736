#pragma once

#include "platform/location_source.h"
#include "platform/recorded_call.h"

namespace platform {

// Test double: records the calls made on it and plays to the delegate, at once, whatever the test
// hands it.
class ScriptedLocationSource final : public LocationSource {
public:
    explicit ScriptedLocationSource(
        LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined);

    LocationAuthorizationStatus authorizationStatus() const override { return m_status; }
    void requestAlwaysAuthorization() override;
    void requestWhenInUseAuthorization() override;
    void requestTemporaryFullAccuracyAuthorization(const QString& purposeKey) override;
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    void startUpdatingHeading() override;
    void stopUpdatingHeading() override;

    // Changes the status and tells the delegate.
    void setAuthorizationStatus(LocationAuthorizationStatus status);
    void deliverLocations(const QList<DeviceLocation>& locations);
    void deliverHeading(const DeviceHeading& heading);
    void deliverError(const LocationError& error);

    bool isUpdatingLocation() const { return m_updatingLocation; }
    bool isUpdatingHeading() const { return m_updatingHeading; }
    // Every call in order: "requestAlwaysAuthorization", "requestWhenInUseAuthorization",
    // "requestTemporaryFullAccuracyAuthorization" (the purpose key), "startUpdatingLocation",
    // "stopUpdatingLocation", "startUpdatingHeading", "stopUpdatingHeading".
    const RecordedCalls& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    LocationAuthorizationStatus m_status;
    bool m_updatingLocation = false;
    bool m_updatingHeading = false;
    RecordedCalls m_calls;
};

} // namespace platform

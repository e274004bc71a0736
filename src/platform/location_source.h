#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace platform {

enum class LocationAuthorizationStatus {
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedAlways,
    AuthorizedWhenInUse
};

// One position fix. Unknown values follow the platform's convention: a negative accuracy marks an
// invalid position, a negative speed or course an unknown one, and an unknown altitude reads 0.
struct DeviceLocation {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;            // metres above sea level
    double horizontalAccuracy = -1; // metres
    double speed = -1;              // metres per second
    double course = -1;             // degrees clockwise from true north
    QDateTime timestamp;

    friend bool operator==(const DeviceLocation&, const DeviceLocation&) = default;
};

// Which way the device points. A negative accuracy marks a heading that cannot be used; a negative
// true heading means the true heading is unknown.
struct DeviceHeading {
    double magneticHeading = 0;  // degrees clockwise from magnetic north
    double trueHeading = -1;     // degrees clockwise from true north
    double headingAccuracy = -1; // degrees
    QDateTime timestamp;

    friend bool operator==(const DeviceHeading&, const DeviceHeading&) = default;
};

struct LocationError {
    enum class Code { LocationUnknown, Denied, HeadingFailure };

    Code code = Code::LocationUnknown;
    QString message;

    friend bool operator==(const LocationError&, const LocationError&) = default;
};

// Hears what a location source reports, always on the main thread. The defaults ignore it all.
class LocationSourceDelegate {
public:
    virtual ~LocationSourceDelegate() = default;

    // The newest fix last.
    virtual void didUpdateLocations(const QList<DeviceLocation>& locations);
    virtual void didFailWithError(const LocationError& error);
    virtual void didChangeAuthorization(LocationAuthorizationStatus status);
    virtual void didUpdateHeading(const DeviceHeading& heading);
    virtual bool shouldDisplayHeadingCalibration();
};

// The device's location service: authorisation, position updates and heading updates.
class LocationSource {
public:
    virtual ~LocationSource();

    // Not owned; set nullptr before the delegate goes. A new delegate hears the current authorisation
    // status on a later turn of the main loop, as the platform reports it when a manager is created.
    void setDelegate(LocationSourceDelegate* delegate);
    LocationSourceDelegate* delegate() const { return m_delegate; }

    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
    virtual void requestAlwaysAuthorization() = 0;
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void requestTemporaryFullAccuracyAuthorization(const QString& purposeKey) = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual void startUpdatingHeading() = 0;
    virtual void stopUpdatingHeading() = 0;

    static bool isAuthorized(LocationAuthorizationStatus status)
    {
        return status == LocationAuthorizationStatus::AuthorizedAlways ||
               status == LocationAuthorizationStatus::AuthorizedWhenInUse;
    }

protected:
    LocationSource();
    // A token that is gone once this source is destroyed, for work posted to the main loop.
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    LocationSourceDelegate* m_delegate = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform

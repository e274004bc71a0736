/*
 * Stands between the map's location delegate and the app's location manager. startUpdatingLocation
 * subscribes to the user's position, and deliver turns each value into a delegate call until the
 * subscription is dropped. Permission and heading calls go straight to the platform's manager
 * underneath, and two calls only print that they are not supported. Calls made without a location
 * manager do nothing or return a neutral value.
 */
#include "backend/mapbox_location_manager_proxy.h"

#include "backend/lumra_location_manager.h"
#include "platform/console.h"

namespace backend {

namespace {

QString describe(const platform::LocationError& error)
{
    // The platform's own message wins; the fixed texts below only fill in when it is empty.
    if (!error.message.isEmpty())
        return error.message;
    switch (error.code) {
    case platform::LocationError::Code::LocationUnknown:
        return QStringLiteral("The location is unknown.");
    case platform::LocationError::Code::Denied:
        return QStringLiteral("Access to the location was denied.");
    case platform::LocationError::Code::HeadingFailure:
        return QStringLiteral("The heading could not be determined.");
    }
    return {};
}

} // namespace

MapboxLocationManagerProxy::MapboxLocationManagerProxy(LumraLocationManager& locationManager)
    : m_locationManager(&locationManager)
{
}

MapboxLocationManagerProxy::~MapboxLocationManagerProxy() = default;

void MapboxLocationManagerProxy::startUpdatingLocation()
{
    // Dropping the old subscription first means a second start never leaves two running, and a
    // start without a manager still ends the earlier one.
    m_locationUpdateCancellable.reset();
    if (!m_locationManager)
        return;
    // The subscription goes with the proxy, so the proxy itself is never called after it.
    m_locationUpdateCancellable = m_locationManager->usersLocation().publisher().sink(
        [this](const std::optional<model::Coordinate>& location) { deliver(location); });
}

void MapboxLocationManagerProxy::stopUpdatingLocation()
{
    m_locationUpdateCancellable.reset();
}

void MapboxLocationManagerProxy::deliver(const std::optional<model::Coordinate>& location)
{
    if (location) {
        if (m_delegate) {
            mapkit::Location l;
            l.coordinate = {location->latitude, location->longitude};
            m_delegate->locationProviderDidUpdate({l});
        }
        return;
    }
    // An empty list tells the delegate that the position is gone; the failure follows only if the
    // manager holds an error, so a missing position alone is not reported as one.
    if (m_delegate)
        m_delegate->locationProviderDidUpdate({});
    if (m_locationManager && m_locationManager->lastError() && m_delegate)
        m_delegate->locationProviderDidFail(describe(*m_locationManager->lastError()));
}

platform::LocationAuthorizationStatus MapboxLocationManagerProxy::authorizationStatus() const
{
    if (!m_locationManager)
        return platform::LocationAuthorizationStatus::NotDetermined;
    return m_locationManager->coreLocationManager().authorizationStatus();
}

void MapboxLocationManagerProxy::requestWhenInUseAuthorization()
{
    if (!m_locationManager)
        return;
    // deliver reads the last error on each missing position, so an error from before this request
    // must go first or it would be reported again.
    m_locationManager->clearLastError();
    m_locationManager->coreLocationManager().requestWhenInUseAuthorization();
}

void MapboxLocationManagerProxy::requestTemporaryFullAccuracyAuthorization(const QString& purposeKey)
{
    if (m_locationManager)
        m_locationManager->coreLocationManager().requestTemporaryFullAccuracyAuthorization(purposeKey);
}

void MapboxLocationManagerProxy::startUpdatingHeading()
{
    if (m_locationManager)
        m_locationManager->coreLocationManager().startUpdatingHeading();
}

void MapboxLocationManagerProxy::stopUpdatingHeading()
{
    if (m_locationManager)
        m_locationManager->coreLocationManager().stopUpdatingHeading();
}

void MapboxLocationManagerProxy::requestAlwaysAuthorization()
{
    platform::Console::print("MapboxLocationManagerProxy: requestAlwaysAuthorization is not supported");
}

void MapboxLocationManagerProxy::dismissHeadingCalibrationDisplay()
{
    platform::Console::print("MapboxLocationManagerProxy: dismissHeadingCalibrationDisplay is not supported");
}

} // namespace backend

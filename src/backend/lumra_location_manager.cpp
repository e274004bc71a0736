#include "backend/lumra_location_manager.h"

#include "backend/analytics_manager.h"
#include "backend/firebase_client.h"
#include "platform/qt_location_source.h"

namespace backend {

namespace {

LumraLocationManager*& installedManager()
{
    static LumraLocationManager* manager = nullptr;
    return manager;
}

void report(AnalyticsConstants::FirebaseEvent event)
{
    AnalyticsManager::sharedInstance();
    FirebaseClient::trackEvent(event);
}

} // namespace

LumraLocationManager::LumraLocationManager(std::shared_ptr<platform::LocationSource> coreLocationManager,
                                           QObject* parent)
    : QObject(parent)
    , m_coreLocationManager(std::move(coreLocationManager))
{
    m_coreLocationManager->setDelegate(this);
}

LumraLocationManager::~LumraLocationManager()
{
    if (m_coreLocationManager->delegate() == this)
        m_coreLocationManager->setDelegate(nullptr);
    if (installedManager() == this)
        installedManager() = nullptr;
}

LumraLocationManager& LumraLocationManager::sharedInstance()
{
    if (!installedManager()) {
        // Lives until the process ends.
        std::shared_ptr<platform::LocationSource> source = platform::QtLocationSource::createDefault();
        installedManager() = new LumraLocationManager(std::move(source));
    }
    return *installedManager();
}

void LumraLocationManager::setSharedInstance(LumraLocationManager* manager)
{
    installedManager() = manager;
}

bool LumraLocationManager::hasLocationPermissions() const
{
    return platform::LocationSource::isAuthorized(m_coreLocationManager->authorizationStatus());
}

void LumraLocationManager::startUpdateHeading()
{
    m_coreLocationManager->startUpdatingHeading();
}

model::Coordinate LumraLocationManager::coordinate(const platform::DeviceLocation& location)
{
    model::Coordinate c;
    c.latitude = location.latitude;
    c.longitude = location.longitude;
    // -1 marks an unknown speed, in either unit.
    c.speed = location.speed < 0 ? -1 : location.speed * 3600 / 1000;
    c.horizontalAccuracy = location.horizontalAccuracy;
    return c;
}

void LumraLocationManager::didUpdateLocations(const QList<platform::DeviceLocation>& locations)
{
    if (locations.isEmpty()) {
        m_usersLocation.send(std::nullopt);
        return;
    }
    m_usersLocation.send(coordinate(locations.last()));
}

void LumraLocationManager::didFailWithError(const platform::LocationError& error)
{
    m_lastError = error;
    m_usersLocation.send(std::nullopt);
}

void LumraLocationManager::didChangeAuthorization(platform::LocationAuthorizationStatus status)
{
    if (platform::LocationSource::isAuthorized(status)) {
        m_coreLocationManager->startUpdatingLocation();
        report(AnalyticsConstants::FirebaseEvent::location_services_on);
    } else {
        m_usersLocation.send(std::nullopt);
        report(AnalyticsConstants::FirebaseEvent::location_services_off);
    }
}

void LumraLocationManager::didUpdateHeading(const platform::DeviceHeading& heading)
{
    if (heading.headingAccuracy < 0)
        return;
    m_userHeading = heading.trueHeading > 0 ? heading.trueHeading : heading.magneticHeading;
}

} // namespace backend

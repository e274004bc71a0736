/*
 * Relays the position stream to the rest of the app. The constructor subscribes to positions,
 * authorisation and headings: a fix is converted by coordinate and sent through m_usersLocation,
 * an authorised status starts the location updates, and a usable heading is kept in m_userHeading
 * for callers to read. Heading updates are requested separately, through startUpdateHeading. The
 * callbacks hold a bare this, so the subscriptions must not outlive the object.
 */
#include "backend/lumra_location_manager.h"

namespace backend {

LumraLocationManager::LumraLocationManager(std::shared_ptr<platform::LocationStream> positions,
                                           AnalyticsUseCase* analytics, QObject* parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_positions(std::move(positions))
{
    // Subscribed first, so the coordinate is out before the marker and guidance hear the fix.
    m_positions->position()
        .publisher()
        .sink([this](const std::optional<platform::DeviceLocation>& location) {
            m_usersLocation.send(location ? OptionalCoordinate(coordinate(*location)) : std::nullopt);
        })
        .storeIn(m_subscriptions);
    m_positions->authorization()
        .publisher()
        .sink([this](platform::LocationAuthorizationStatus status) { authorizationChanged(status); })
        .storeIn(m_subscriptions);
    m_positions->headings()
        .publisher()
        .sink([this](const platform::DeviceHeading& heading) { headingUpdated(heading); })
        .storeIn(m_subscriptions);
}

LumraLocationManager::LumraLocationManager(std::shared_ptr<platform::LocationSource> coreLocationManager,
                                           AnalyticsUseCase* analytics, QObject* parent)
    : LumraLocationManager(std::make_shared<platform::LocationStream>(std::move(coreLocationManager)),
                           analytics, parent)
{
}

void LumraLocationManager::report(AnalyticsConstants::FirebaseEvent event)
{
    if (m_analytics)
        m_analytics->trackEvent(event, std::nullopt);
}

LumraLocationManager::~LumraLocationManager()
{
    // Cuts the callbacks off while the members they use still exist.
    m_subscriptions.cancelAll();
}

bool LumraLocationManager::hasLocationPermissions() const
{
    // Asks the source at the moment of the call; no status is kept here.
    return platform::LocationSource::isAuthorized(coreLocationManager().authorizationStatus());
}

void LumraLocationManager::startUpdateHeading()
{
    coreLocationManager().startUpdatingHeading();
}

// A speed of 10 m/s becomes 10 * 3600 / 1000 = 36 km/h, and -0.5 becomes -1.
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

// The stream has already cleared the position when the status is not an authorised one.
void LumraLocationManager::authorizationChanged(platform::LocationAuthorizationStatus status)
{
    // Each status handed on is reported, without comparing it with the one before.
    if (platform::LocationSource::isAuthorized(status)) {
        coreLocationManager().startUpdatingLocation();
        report(AnalyticsConstants::FirebaseEvent::location_services_on);
    } else {
        report(AnalyticsConstants::FirebaseEvent::location_services_off);
    }
}

void LumraLocationManager::headingUpdated(const platform::DeviceHeading& heading)
{
    // A heading with negative accuracy is dropped: the last usable value stays, or -1 if there was
    // none.
    if (heading.headingAccuracy < 0)
        return;
    // A negative true heading gives way to the magnetic one: -1 and 87 give 87.
    m_userHeading = heading.trueHeading > 0 ? heading.trueHeading : heading.magneticHeading;
}

} // namespace backend

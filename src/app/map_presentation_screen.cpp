#include "app/map_presentation_screen.h"

#include "map/parking_time_store.h"
#include "stops/favourite_stops.h"

#include <QJSEngine>

namespace app {

namespace {

MapPresentationScreen* installed = nullptr;

// How the cards move in and out: ease-in over 0.3 s.
const cards::CardPresentationViewState::Animation cardAnimation{QEasingCurve::InQuad, 300};

} // namespace

MapPresentationScreen::MapPresentationScreen(Services services, QObject* parent)
    : QObject(parent)
    , m_stopDetails(stops::PointOfInterestDetailsStore::Services{
          services.stopDetails, services.departures, services.departuresConfiguration, services.timetables,
          stops::FavouriteStops::none()})
    , m_parkingDetails(services.parkingDetails, services.location)
{
    auto mapStore = std::make_unique<map::MapStore>(
        services.mapData, services.location, services.configuration, map::MapStoreType::publicTransport,
        new map::ParkingTimeStore, std::make_shared<map::OfferDiscountSource>(), m_favourites);
    m_store = std::make_unique<cards::CardPresentationStore>(
        std::move(mapStore),
        cards::CardPresentationStore::Services{services.location, services.identity, services.defaults});
    m_viewState = std::make_unique<cards::CardPresentationViewState>();
    m_coordinator = std::make_unique<cards::CardPresentationStateCoordinator>(
        *m_store, *m_viewState, cardAnimation, m_alertStore,
        cards::CardPresentationStateCoordinator::Services{
            m_stopDetails, m_parkingDetails, m_favourites, m_destinationSearch, m_journeyPlanner, m_guidance,
            services.placeSearch, services.user, services.mapData, services.location, services.configuration,
            m_favourites, services.notifications});
    m_controller = std::make_unique<cards::MapPresentationController>(
        *m_coordinator, cards::MapPresentationController::Services{
                            services.user, services.features, services.location, services.isMainEdition});
    m_stopCardSlot = std::make_unique<StopCardSlot>(
        StopCardSlot::Services{*m_coordinator, *m_controller, services.features, m_favourites});
}

MapPresentationScreen::~MapPresentationScreen()
{
    // The stop card goes before the stores it reads.
    m_stopCardSlot.reset();
    if (installed == this)
        installed = nullptr;
}

MapPresentationScreen* MapPresentationScreen::sharedInstance()
{
    return installed;
}

void MapPresentationScreen::setSharedInstance(MapPresentationScreen* screen)
{
    installed = screen;
}

MapPresentationScreen* MapPresentationScreen::create(QQmlEngine*, QJSEngine*)
{
    // The engine must not delete the root's screen.
    if (installed)
        QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
    return installed;
}

QUrl MapPresentationScreen::view() const
{
    return QUrl(QStringLiteral("qrc:/Lumra/App/qml/MapPresentationScreen.qml"));
}

} // namespace app

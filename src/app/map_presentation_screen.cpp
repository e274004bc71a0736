/*
 * Wires the whole map screen together once, in the constructor, and takes it apart in the
 * destructor. The initialiser list makes the favourites manager and the store factories. The body
 * then makes the map store, the card store, the parking and stop areas, the view state, the
 * coordinator, the controller and the edit flow, and finally the slots, each step handing
 * references to what exists already. One list of card families supplies the full-screen flags, the
 * coordinator and the card places, so the three agree. The QML view receives the finished screen
 * through viewProperties() and reads the slots and places from it.
 */
#include "app/map_presentation_screen.h"

#include "app/card_families.h"
#include "backend/analytics_use_case.h"
#include "backend/launch_configuration_store.h"
#include "backend/user_store.h"
#include "dashboard/offer_discount_store.h"
#include "journeys/journey_search_store.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/mail_client_view.h"
#include "parking/parking_time_store.h"
#include "rx/scheduler.h"

#include <QJSEngine>
#include <QPointer>

namespace app {

namespace {

// How the cards move in and out: ease-in over 0.3 s.
const cards::CardPresentationViewState::Animation cardAnimation{QEasingCurve::InQuad, 300};

// A place whose family brings no view of its own is drawn by the screen's slot view of its name
// ("stop-card": StopCardSlotView.qml, beside the screen's view).
QVariantMap withScreenView(QVariantMap place)
{
    // A missing "view" key reads as an empty URL, so a family that leaves it out and one that sets
    // it empty both fall through to the derived address.
    if (!place.value(QStringLiteral("view")).toUrl().isEmpty())
        return place;
    QString file;
    // SkipEmptyParts keeps first(1) and sliced(1) in range: "car-park-card" gives Car, Park, Card
    // and so CarParkCardSlotView.qml, while a doubled dash would otherwise yield an empty word
    // with no first character. A one-letter word is fine, as sliced(1) is then empty.
    for (const QString& word : place.value(QStringLiteral("name")).toString().split(u'-', Qt::SkipEmptyParts))
        file += word.first(1).toUpper() + word.sliced(1);
    place.insert(QStringLiteral("view"), QUrl(QStringLiteral("qrc:/Lumra/App/qml/%1SlotView.qml").arg(file)));
    return place;
}

// What the views made over the screen's map stores reach.
map::MapStoreViewServices mapViews(const MapPresentationScreen::Services& services)
{
    return {services.analytics, services.defaults, services.alerts, services.modals, services.clock};
}

// A map store over the screen's services: the screen's own and each guidance's are made alike, each
// with partner offers of its own.
std::unique_ptr<map::MapStore> makeMapStore(backend::UserLocationDataSource& location,
                                            const map::MapStoreConfiguration& configuration,
                                            const map::MapStoreViewServices& views,
                                            const map::FavouritesSource& favourites, map::MapStoreType type)
{
    // The offer store is created inside the call, so two maps never share one; the favourites
    // source is the caller's and must outlive the returned map store.
    return std::make_unique<map::MapStore>(
        location, configuration, type, std::make_shared<dashboard::OfferDiscountStore>(), favourites, views);
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here.
// m_favourites must precede m_stopDetails, m_stay must precede m_parkingDetails, and
// m_destinationSearch must precede m_journeyPlanner, since each is handed to the later one.
// Services arrives by value and ends with the constructor, so callbacks kept for later capture
// what its references refer to, or copies, and never the struct itself.
MapPresentationScreen::MapPresentationScreen(Services services, QObject* parent)
    : QObject(parent)
    , m_facilities(services.facilities)
    , m_departureRows(services.departureRows)
    , m_timetableSteps(services.timetableSteps)
    , m_webPages(services.webPages)
    , m_keyboard(services.keyboard)
    , m_favourites(
          services.favourites,
          favourites::FavouritePointOfInterestDetailsStore::Services{
              services.stopDetails, services.departures, services.departuresConfiguration, services.clock},
          services.user.userPublisher(),
          favourites::FavouriteManager::Device{&services.defaults, &services.network, &services.alerts})
    , m_stopDetails(stops::PointOfInterestDetailsStore::Services{
          services.stopDetails, services.departures, services.departuresConfiguration, services.timetables,
          m_favourites, services.analytics, services.clock})
    , m_stay(services.clock)
    , m_parkingDetails(services.parkingDetails, services.location, services.urlOpener, m_stay)
    , m_destinationSearch(services.placesSearch, services.location, services.clock)
    , m_journeyPlanner(services.journeySearch, services.location, m_destinationSearch, services.analytics,
                       services.clock)
    , m_guidance(guidance::TurnByTurnStoreFactory::Services{
          services.guidanceJourneySearch, services.location, services.tripFeedback, services.notifications,
          services.clock, services.user, services.launchConfiguration, services.speech,
          // Each guidance follows its journey on a cycling map of its own, over the screen map's defaults.
          [&location = services.location, configuration = services.configuration, views = mapViews(services),
           &favourites = m_favourites]() -> std::unique_ptr<map::NavigationMap> {
              // Runs each time guidance asks for a map, long after construction, which is why the
              // configuration and view services are captured as copies. The caller owns the map it
              // gets; only the favourites are shared with the screen's own map.
              return makeMapStore(location, configuration, views, favourites, map::MapStoreType::cycling);
          }})
    , m_alertStore(false, std::nullopt, std::nullopt, {}, {}, std::nullopt, services.network)
{
    // Made before everything else in the body, because the card store and both area stores take it
    // by reference.
    m_mapStore = makeMapStore(services.location, services.configuration, mapViews(services), m_favourites,
                              map::MapStoreType::publicTransport);
    map::MapStore& screenMap = *m_mapStore;
    m_store = std::make_unique<cards::CardPresentationStore>(
        screenMap, cards::CardPresentationStore::Services{services.location, services.identity,
                                                          services.defaults, services.clock});
    // Shares m_stay with the car-park details factory, so a change to the planned stay reaches the
    // area's query and the cards alike.
    m_parkingArea =
        std::make_unique<parking::ParkingAreaStore>(screenMap, services.mapData, services.location, m_stay);
    m_stopArea = std::make_unique<stops::StopAreaStore>(screenMap, services.mapData);
    // Built once and reused below for the flags, the coordinator and the slots. The families share
    // m_parkingSelection with the car-park slot, which is how that slot learns which car park is
    // open.
    const cards::CardFamilies families = cardFamilies(m_parkingSelection);
    m_viewState =
        std::make_unique<cards::CardPresentationViewState>(cards::flagsRequiringFullScreen(families));
    // Needs the card store, the view state and the parking area to exist already. m_favourites is
    // passed twice because it fills two separate roles among the services.
    m_coordinator = std::make_unique<cards::CardPresentationStateCoordinator>(
        *m_store, *m_viewState, cardAnimation, m_alertStore,
        cards::CardPresentationStateCoordinator::Services{
            m_stopDetails, m_parkingDetails, m_favourites, m_destinationSearch, m_journeyPlanner, m_guidance,
            services.placeSearch, services.user, m_favourites, services.notifications, m_parkingArea.get()},
        families);
    m_controller = std::make_unique<cards::MapPresentationController>(
        *m_coordinator, cards::MapPresentationController::Services{
                            services.user, services.features, services.location, services.isMainEdition,
                            &services.locationManager, &services.notifications});
    // Comes after the controller because it takes the controller's actions, and before the stop,
    // place and editor slots, which hold a reference to it.
    m_favouriteEditFlow = std::make_unique<favourites::FavouriteEditFlow>(
        *m_coordinator, m_controller->actions(),
        favourites::FavouriteEditFlow::Services{services.user, services.alerts, &m_favourites});
    // The stop card and the place cards read which end the open planner is filling.
    const stops::JourneySearchEndsLookup plannerEnds =
        [&planners =
             m_journeyPlanner](const cards::JourneyPlannerStore* held) -> const stops::JourneySearchEnds* {
        // The coordinator's side knows the planner only by the cards' interface; asking the
        // factory that made it gives back a store whose ends can be read. The lambda refers to a
        // member, so the copies given to the two slots stay valid while the screen lives.
        return planners.madeStore(held).get();
    };
    m_stopCardSlot = std::make_unique<stops::StopCardSlot>(
        stops::StopCardSlot::Services{*m_coordinator, *m_controller, *m_favouriteEditFlow, services.features,
                                      m_favourites, services.analytics, services.alerts, services.modals,
                                      services.disruptions, m_stopDetails, plannerEnds});
    m_settingsPanel = std::make_unique<dashboard::SettingDashBoard>(dashboard::SettingDashBoard::Services{
        m_settings, services.user, services.features, services.configurationCompleted,
        services.authentication, services.messaging, services.bugReporting, services.device,
        [&opener = services.urlOpener] { return kit::MailClientView::canSendMail(opener); },
        services.isMainEdition, kit::LumraStaticContent::isQorinFlavour(),
        kit::LumraStaticContent::appFlavourString(), services.analytics, services.alerts});
    m_placeCardSlot = std::make_unique<search::PlaceCardSlot>(search::PlaceCardSlot::Services{
        *m_coordinator, *m_controller, *m_favouriteEditFlow, m_favourites, services.defaults,
        services.features, services.isMainEdition, services.analytics, services.alerts, m_destinationSearch,
        plannerEnds});
    m_favouriteEditorCardSlot =
        std::make_unique<favourites::FavouriteEditorCardSlot>(favourites::FavouriteEditorCardSlot::Services{
            *m_coordinator, *m_favouriteEditFlow, m_favourites, m_stopDetails});
    // Whether the favourites strip shows is worked out here, once, as the slot is made; it is not
    // asked again through this argument.
    m_journeyCardSlot = std::make_unique<journeys::JourneyCardSlot>(journeys::JourneyCardSlot::Services{
        *m_coordinator, *m_controller, m_favourites, services.defaults, services.features, services.analytics,
        search::SearchDestinationViewState::showsFavouritesStrip(services.isMainEdition,
                                                                 services.features.isFavouritesEnabled()),
        services.configurationCompleted, services.urlOpener, services.mapsApp, services.alerts,
        services.disruptions, services.clock, m_journeyPlanner});
    m_guidanceCardSlot = std::make_unique<guidance::GuidanceCardSlot>(guidance::GuidanceCardSlot::Services{
        *m_coordinator, services.tripFeedback,
        [configuration = &services.launchConfiguration] {
            // Read at each call, so a launch configuration that arrives after the screen was made
            // still counts. With no turn-by-turn section, or one without feedback, the list is
            // empty.
            const auto turnByTurn = configuration->turnByTurn();
            return turnByTurn && turnByTurn->feedback ? turnByTurn->feedback->reasonCodes
                                                      : QList<model::FeedbackReasonCode>();
        },
        services.guidanceMap, m_guidance});
    m_parkingCardSlot = std::make_unique<parking::ParkingCardSlot>(parking::ParkingCardSlot::Services{
        *m_coordinator, *m_controller, *m_parkingArea, services.location, services.analytics,
        services.urlOpener, services.mapsApp, services.alerts, m_parkingDetails, *m_parkingSelection});
    // The home card's callbacks hold these weakly, so a call arriving after either object is gone
    // does nothing.
    const QPointer<favourites::FavouriteEditFlow> favouriteEditFlow(m_favouriteEditFlow.get());
    const QPointer<cards::CardPresentationStateCoordinator> coordinator(m_coordinator.get());
    // collapseCard points at a publisher inside the controller, so this slot has to go before the
    // controller does; the destructor sees to that.
    m_homeCardSlot = std::make_unique<dashboard::HomeCardSlot>(dashboard::HomeCardSlot::Services{
        .store = *m_store,
        .map = screenMap,
        .parkingArea = *m_parkingArea,
        .viewState = *m_viewState,
        .favourites = m_favourites,
        .features = services.features,
        .configurationCompleted = services.configurationCompleted,
        .location = services.location,
        .settings = m_settings,
        .collapseCard = &m_controller->mapRegionChanging().publisher(),
        .addNewFavourite =
            [favouriteEditFlow] {
                if (favouriteEditFlow)
                    favouriteEditFlow->handleAddNewFavouriteAction();
            },
        .selectFavouriteItem =
            [coordinator](const model::FavouriteItem& item) {
                if (coordinator)
                    coordinator->quickSelectFavouriteItemForRouting(item);
            },
        .selectFavouritePOIItem =
            [coordinator](const model::PointOfInterest& stop) {
                if (coordinator)
                    coordinator->quickSelectFavouritePOIItemForRouting(stop);
            },
        .isMainEdition = services.isMainEdition,
        .analytics = services.analytics,
        .urlOpener = services.urlOpener,
    });
    QList<QObject*> familySlots;
    for (const cards::CardFamily& family : families) {
        // The vector owns the slot and only the plain pointer is passed on. That pointer survives
        // the vector growing, since growth moves the owners and not the slots.
        QObject* slot =
            family.makeSlot ? m_familySlots.emplace_back(family.makeSlot(*m_coordinator)).get() : nullptr;
        // The slot has no QObject parent to mark it as owned; without this the QML engine could
        // claim it and delete what m_familySlots also deletes.
        if (slot)
            QJSEngine::setObjectOwnership(slot, QJSEngine::CppOwnership);
        // Appended even when null, so that entry i always belongs to family i: with three families
        // of which only the second makes a slot, the list is null, slot, null.
        familySlots.append(slot);
    }
    m_cardPlaces = cards::placesInStackingOrder(families, familySlots);
    // Rewrites each entry in place. cardPlaces is a CONSTANT property with no change signal, so
    // the list has to be complete before the view first reads it.
    for (QVariant& place : m_cardPlaces)
        place = withScreenView(place.toMap());
    // A load the store starts itself (after a change it could not send yet) changes the places too.
    m_favourites.favouritePlacesPublisher()
        .dropFirst()
        .receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<map::MapStore>(m_mapStore.get())](const auto&) {
            // Delivery goes through the main scheduler and may come later than the change, hence
            // the weak pointer. dropFirst leaves out the first value, so only later ones cause a
            // rebuild.
            if (weak)
                weak->rebuildFavouriteAnnotationsItem();
        })
        .storeIn(m_cancellables);
}

// Once the body ends, the remaining members go in reverse order of declaration: edit flow,
// controller, coordinator, view state, areas, card store, map store, then the factories and the
// favourites. A new slot that refers to any of them should be reset here too.
MapPresentationScreen::~MapPresentationScreen()
{
    // The cards go before the stores they read.
    m_familySlots.clear();
    m_homeCardSlot.reset();
    m_settingsPanel.reset();
    m_placeCardSlot.reset();
    m_journeyCardSlot.reset();
    // Ends the favourites subscription while both the manager and the map store are still alive,
    // so no rebuild starts during the rest of the teardown.
    m_cancellables.cancelAll();
    m_favouriteEditorCardSlot.reset();
    m_guidanceCardSlot.reset();
    m_parkingCardSlot.reset();
    m_stopCardSlot.reset();
}

QUrl MapPresentationScreen::view() const
{
    return QUrl(QStringLiteral("qrc:/Lumra/App/qml/MapPresentationScreen.qml"));
}

QVariantMap MapPresentationScreen::viewProperties() const
{
    // The override is const but QML needs a mutable QObject pointer; the cast holds as long as the
    // screen itself is not created as a const object.
    auto* self = const_cast<MapPresentationScreen*>(this);
    // The view's engine must not delete the root's screen.
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    // The key must equal the name of the view's required property, or QML refuses to create the
    // view.
    return {{QStringLiteral("mapScreen"), QVariant::fromValue<QObject*>(self)}};
}

// The home card's slot is filled as the screen is made; its document is read only then otherwise.
QList<QUrl> MapPresentationScreen::viewsShownFirst() const
{
    // The second address is the one withScreenView derives for a place named "home-card", so a
    // change to that naming scheme must be repeated here.
    return {view(), QUrl(QStringLiteral("qrc:/Lumra/App/qml/HomeCardSlotView.qml"))};
}

} // namespace app

#include "app/map_presentation_screen.h"
#include "backend/analytics_manager.h"
#include "backend/identity_provider.h"
#include "backend/journey_search_data_source.h"
#include "backend/launch_configuration_store.h"
#include "backend/lumra_location_manager.h"
#include "backend/network_manager.h"
#include "backend/scripted_identity_service.h"
#include "backend/search_destination_data_source.h"
#include "backend/search_place_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "backend/user_store.h"
#include "favourite_sources.h"
#include "favourites/favourite_editor_card_slot.h"
#include "guidance/turn_by_turn_map_services.h"
#include "guidance/turn_by_turn_view_representable.h"
#include "journeys/journey_search_store.h"
#include "journeys/journey_search_view_state.h"
#include "kit/localized_string.h"
#include "kit/lumra_constants.h"
#include "kit/ui/keyboard_notifications.h"
#include "kit/ui/keyboard_observer.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/system_maps_app.h"
#include "map/map_marker_list.h"
#include "map/map_view_fixture.h"
#include "mapkit/map_item.h"
#include "model/journey_detail_item.h"
#include "model/web_view_item.h"
#include "parking/parking_time_store.h"
#include "parking_sources.h"
#include "platform/bug_reporting.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/in_app_messaging.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "platform/notification_center.h"
#include "platform/recording_speech_synthesizer.h"
#include "platform/recording_url_opener.h"
#include "platform/scripted_location_source.h"
#include "rx/just.h"
#include "shell/root_view_services.h"
#include "stop_sources.h"
#include "stops/point_of_interest_details_store.h"
#include "stops/stop_card_slot.h"
#include "stops/stop_card_view_state.h"
#include "support/documents_read.h"
#include "support/drawn_scene.h"
#include "support/loopback_server.h"
#include "support/outside_analytics.h"
#include "support/parking_features.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"
#include "support/stops_view_services.h"

#include <QAccessible>
#include <QLineF>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <vector>

using namespace maptest;

namespace {

// A place named by a reverse lookup.
class NamedPlace final : public model::LocationSearchResult {
public:
    QString id() const override { return QStringLiteral("-37.8102,144.9628"); }
    model::Geometry geometry() const override { return model::Geometry::point(-37.8102, 144.9628); }
    QString name() const override { return QStringLiteral("Swanston Street"); }
    std::optional<QString> address() const override { return QStringLiteral("Melbourne VIC 3000"); }
};

// A line in the encoded polyline format the journey legs carry (five decimals).
QString encodedPolyline(const QList<mapkit::LatLng>& points)
{
    QString text;
    const auto put = [&text](qint64 delta) {
        quint64 value = delta < 0 ? ~(quint64(delta) << 1) : quint64(delta) << 1;
        while (value >= 0x20) {
            text.append(QChar(char((0x20 | (value & 0x1f)) + 63)));
            value >>= 5;
        }
        text.append(QChar(char(value + 63)));
    };
    qint64 latitude = 0;
    qint64 longitude = 0;
    for (const mapkit::LatLng& p : points) {
        const qint64 la = qRound64(p.latitude * 1e5);
        const qint64 lo = qRound64(p.longitude * 1e5);
        put(la - latitude);
        put(lo - longitude);
        latitude = la;
        longitude = lo;
    }
    return text;
}

// The app's main screen offscreen, as the root loads it: by address, reaching the installed screen.
// A reverse lookup that never answers: the dropped pin keeps its unnamed title.
class SilentPlaceSearch final : public backend::SearchPlaceDataSource,
                                public backend::SearchDestinationDataSource {
public:
    rx::Publisher<QList<model::DestinationResult>, backend::BackendError>
    searchPlaceData(const model::Coordinate&) override
    {
        return {};
    }
    rx::Publisher<QList<model::DestinationResult>, backend::BackendError>
    searchDestinationsData(const QString&, const std::optional<model::Coordinate>&) override
    {
        return {};
    }
};

// Guidance's backend: reroute searches and ratings go nowhere.
class NoGuidanceBackend final : public backend::JourneySearchDataSource,
                                public backend::TBTFeedbackDataSource {
public:
    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate&, const model::Coordinate&, const QString&,
                         const std::optional<QDateTime>&, const std::optional<QDateTime>&,
                         model::SortType) override
    {
        return {};
    }
    rx::Publisher<rx::Unit, backend::BackendError> feedback(qint64, const QString&, const QString&) override
    {
        return {};
    }
};

// The map's stops from the fakes, its parking from the app's own backend client; counts the parking
// queries the map asks for.
class ParkingFromBackend final : public backend::MapDataSource {
public:
    ParkingFromBackend(backend::MapDataSource& stops, backend::MapDataSource& parking)
        : m_stops(stops)
        , m_parking(parking)
    {
    }
    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>& type, double latitude, double longitude,
                          qint64 radius, double zoom) override
    {
        return m_stops.fetchPointsOfInterest(type, latitude, longitude, radius, zoom);
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                    double latitude, double longitude, qint64 radius, const backend::LumraApi::Bounds& bounds,
                    double zoom, double vehicleHeight) override
    {
        ++asked;
        return m_parking.fetchPOIParking(startTime, endTime, latitude, longitude, radius, bounds, zoom,
                                         vehicleHeight);
    }

    int asked = 0;

private:
    backend::MapDataSource& m_stops;
    backend::MapDataSource& m_parking;
};

class MapPresentationScreenTest : public MapViewFixture {
protected:
    MapPresentationScreenTest() { m_scheduler.runUntilIdle(); }
    ~MapPresentationScreenTest() override
    {
        m_harness.reset();
        m_screen.reset();

        testsupport::appTheme().setAppearance(kit::Appearance::light);
    }

    // The screen alone, as the composition root makes it.
    void makeScreen()
    {
        m_stopSources.detailsRequests.clear();
        m_harness.reset();
        m_screen.reset();
        m_screen = std::make_unique<app::MapPresentationScreen>(app::MapPresentationScreen::Services{
            .mapData = m_mapData ? *m_mapData : static_cast<backend::MapDataSource&>(m_data),
            .placeSearch = m_placeSearch,
            .location = m_location,
            .stopDetails = m_stopSources,
            .departures = m_stopSources,
            .departuresConfiguration = m_stopSources,
            .timetables = m_stopSources,
            .configuration = map::MapStore::Configuration(m_launchStore),
            .identity = *m_identity,
            .authentication = *m_provider,
            .messaging = m_messaging,
            .bugReporting = m_bugReporting,
            .device = m_device,
            .defaults = m_defaults,
            .clock = m_clock,
            .user = m_user,
            .features = m_launchStore,
            .notifications = m_notifications,
            .isMainEdition = true,
            .configurationCompleted = &m_launchStore.hasCompletedPublisher(),
            .placesSearch = m_placeSearch,
            .journeySearch = m_journeySearch,
            .guidanceJourneySearch = m_guidanceBackend,
            .tripFeedback = m_guidanceBackend,
            .launchConfiguration = m_launchStore,
            .favourites = m_favouriteSources,
            .parkingDetails = m_parkingSources,
            .speech = m_speech,
            .analytics = m_analytics,
            .locationManager = m_locationManager,
            .urlOpener = m_urlOpener,
            .mapsApp = *m_mapsApp,
            .alerts = testsupport::appAlerts(),
            .modals = testsupport::appModals(),
            .network = m_network,
            .facilities = testsupport::appFacilities(),
            .departureRows = testsupport::appDepartureRows(),
            .timetableSteps = testsupport::appTimetableSteps(),
            .webPages = testsupport::appRootViews().webPages,
            .disruptions = testsupport::appDisruptionAlerts(),
            .guidanceMap = m_guidanceMap,
            .keyboard = m_keyboard,
        });
        m_scheduler.runUntilIdle();
    }
    bool load(kit::Appearance appearance)
    {
        testsupport::appTheme().setAppearance(appearance);
        makeScreen();
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded = m_harness->load(m_screen->view(), m_screen->viewProperties());
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        m_scheduler.runUntilIdle();
        return loaded;
    }
    map::MapStore& screenStore() { return m_screen->mapStore(); }
    // What the guidance screen's map is made with.
    virtual guidance::LumraTbTNavigationController::Services guidanceMapServices()
    {
        return guidance::LumraTbTNavigationController::Services{
            .positions = *m_locationManager.positionStream(),
            .tunables = [] { return guidance::GuidanceTunables(); },
            .applicationActive = [] { return true; },
        };
    }
    // Runs the loop's work, lets the cards finish sliding and lets the cards that left go.
    void settle()
    {
        // A card that arrives a turn after its slot opens starts its slide then.
        for (int step = 0; step < 2; ++step) {
            m_scheduler.runUntilIdle();
            if (m_harness)
                m_harness->advanceAnimations(400);
        }
        m_scheduler.runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mapkit::MapItem* mapItem() const { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view")); }
    bool visible(const char* objectName) const
    {
        const QQuickItem* item = m_harness->find(QString::fromLatin1(objectName));
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }
    // The map's stops once the camera rests on the edition's city.
    void showStops()
    {
        rest();
        ASSERT_FALSE(m_data.stops.isEmpty());
        answerStops(readFixture("points-of-interest/map-view.json"));
    }
    void screenshot(const char* name, kit::Appearance appearance)
    {
        const QString suffix = appearance == kit::Appearance::dark ? "-dark" : "-light";
        EXPECT_FALSE(m_harness->saveScreenshot(QString::fromLatin1(name) + suffix).isEmpty());
    }
    // A public-transport journey's details, arriving at 9:30am.
    static std::shared_ptr<model::JourneyDetailItem>
    journeyBetween(model::JourneyDetailItem::LocationSearchResultPtr from,
                   model::JourneyDetailItem::LocationSearchResultPtr to)
    {
        auto item = std::make_shared<model::JourneyDetailItem>();
        item->fromDestination = std::move(from);
        item->toDestination = std::move(to);
        item->transportType = model::JourneyTransportType::publicTransport;
        item->arrivingTime = QStringLiteral("9:30am");
        return item;
    }
    // The planner between the two places, as the journey card's route opens it; whether it shows.
    bool openThePlanner(const std::shared_ptr<NamedPlace>& place)
    {
        m_screen->viewState().presentJourneySearchView().send({place, place});
        settle();
        return visible("journey-planner");
    }
    // A journey chosen in the planner: its details card, come to rest.
    void chooseInThePlanner(const std::shared_ptr<model::JourneyDetailItem>& journey)
    {
        m_screen->viewState().presentJourneySearchView().send(
            {journey->fromDestination, journey->toDestination});
        settle();
        m_screen->viewState().presentJourneyDetailsCard().send(journey);
        settle();
        m_scheduler.advance(600);
    }
    // The map over a filter ("parking", "public_transport"), as its chip selects it wherever the chip has
    // scrolled; false without the chips.
    bool selectByItsChip(const char* filter)
    {
        QObject* chips = m_harness->property("filter-chip-parking", "viewState").value<QObject*>();
        if (!chips)
            return false;
        QMetaObject::invokeMethod(chips, "select", Q_ARG(QString, QString::fromLatin1(filter)));
        return true;
    }
    // A car park's or a kerbside stretch's card, as its marker's tap opens it; unnamed when no name is
    // given.
    void openParkingCard(model::POIParkingType kind, const QString& id, const QString& name = {})
    {
        auto parking = std::make_shared<map::POIParkingAnnotation>(kind, id);
        if (!name.isEmpty())
            parking->name = name;
        m_screen->viewState().presentPOIParkingDetailsCard().send(parking);
        settle();
    }

    platform::MemoryUserDefaults m_defaults;
    apptest::StopSources m_stopSources;
    apptest::NoJourneys m_journeySearch;
    apptest::FavouriteSources m_favouriteSources;
    apptest::ParkingSources m_parkingSources;
    SilentPlaceSearch m_placeSearch;
    NoGuidanceBackend m_guidanceBackend;
    platform::NotificationCenter m_notifications;
    // The screens' keyboard frame, as the composition root makes it over the app's notices.
    kit::KeyboardObserver m_keyboard{false, m_notifications};
    LaunchConfigurationWithParking m_launchAnswers;
    backend::LaunchConfigurationStore m_launchStore{m_launchAnswers, QStringLiteral("2.4"),
                                                    QStringLiteral("118")};
    std::shared_ptr<backend::ScriptedIdentityService> m_identity =
        std::make_shared<backend::ScriptedIdentityService>();
    std::shared_ptr<backend::FirebaseProvider> m_provider =
        backend::FirebaseProvider::create(m_identity, m_defaults, backend::FirebaseProvider::Options{true});
    backend::UserStore m_user{m_provider, m_defaults};
    platform::RecordingUrlOpener m_urlOpener{{"http", "https", "tel", "maps"}};
    platform::RecordingSpeechSynthesizer m_speech;
    platform::ConsoleInAppMessaging m_messaging;
    platform::RecordingBugReporting m_bugReporting;
    platform::FixedDeviceInfo m_device;
    std::unique_ptr<kit::SystemMapsApp> m_mapsApp = kit::SystemMapsApp::viaUrlOpener(m_urlOpener);
    // The app's own clients, writing to the console.
    testsupport::OutsideAnalytics m_analytics;
    // Never reports, as a machine whose network path is not known yet.
    kit::NetworkAvailabilitySubject m_network;
    guidance::TurnByTurnMapServices m_guidanceMap{[this] { return guidanceMapServices(); }};
    // Where the map's queries go when not to the fakes.
    backend::MapDataSource* m_mapData = nullptr;
    std::unique_ptr<app::MapPresentationScreen> m_screen;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapPresentationScreenTest, ShowsTheMapWithTheFilterBarTheSettingsButtonAndTheHomeCard)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        const bool dark = appearance == kit::Appearance::dark;
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        EXPECT_FALSE(m_screen->viewState().requiresFullScreen());
        for (const char* name : {"map-view", "map-filter-bar", "filter-chip-public_transport",
                                 "filter-chip-parking", "map-settings-button", "dashboard-card"})
            EXPECT_TRUE(visible(name)) << name;
        ASSERT_TRUE(mapItem());
        EXPECT_EQ(mapItem()->engine().styleUri()->toString(),
                  dark ? "lumra://styles/standard-dark" : "lumra://styles/standard-light");
        showStops();
        const auto stopManager = mapItem()->engine().annotationManager("POIShapeSourceIdentifier");
        ASSERT_TRUE(stopManager);
        EXPECT_EQ(stopManager->annotations().size(), 16);
        screenshot("app-map-screen-home", appearance);
    }
}

TEST_F(MapPresentationScreenTest, TheMapsLoadErrorRetryAsksForTheStopsAgain)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    showStops();
    const qsizetype asked = m_data.stops.size();
    screenStore().retryRegionQuery();
    ASSERT_EQ(m_data.stops.size(), asked + 1);
    const backend::BackendError failure(backend::APIError::badResponse());
    m_data.stops.last().answer->fail(failure);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(screenStore().regionQuery().error(), failure);
    EXPECT_TRUE(screenStore().regionQuery().isFailed());

    screenStore().retryRegionQuery();
    ASSERT_EQ(m_data.stops.size(), asked + 2);
    EXPECT_EQ(m_data.stops.last().latitude, screenStore().mapRegion()->centerCoordinate.latitude);
    EXPECT_TRUE(screenStore().regionQuery().isLoading());
    answerStops(readFixture("points-of-interest/map-view.json"));
    EXPECT_TRUE(screenStore().regionQuery().isLoaded());
    EXPECT_FALSE(screenStore().regionQuery().error());
}

TEST_F(MapPresentationScreenTest, TappingAStopOpensItsCardOverTheMapAndItsCloseButtonReturnsHome)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        showStops();
        // A stop in the open middle of the map, clear of the others.
        const auto stops = *screenStore().pointAnnotations();
        map::PointOfInterestAnnotationPtr tram;
        QPointF at;
        for (const auto& candidate : stops) {
            const QPointF p = mapItem()->engine().pointFor(candidate->pointAnnotation().point);
            const bool clear = std::none_of(stops.begin(), stops.end(), [&](const auto& other) {
                const QPointF q = mapItem()->engine().pointFor(other->pointAnnotation().point);
                return other != candidate && QLineF(p, q).length() < 40;
            });
            if (clear && p.x() > 40 && p.x() < 350 && p.y() > 150 && p.y() < 550) {
                tram = candidate;
                at = p;
                break;
            }
        }
        ASSERT_TRUE(tram);
        // The home card has slid home and no longer covers the map.
        settle();
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        settle();

        // The stop's own card, with the stop's details and its departures from the fakes.
        ASSERT_TRUE(visible("stop-card"));
        ASSERT_TRUE(screenStore().selectedStop());
        EXPECT_EQ(screenStore().selectedStop()->pointID(), tram->pointID());
        EXPECT_EQ(m_stopSources.detailsRequests, QStringList{tram->pointID()});
        EXPECT_EQ(m_harness->text("stop-card-name"), "Flinders Street Station");
        EXPECT_TRUE(visible("departures-list"));
        EXPECT_TRUE(visible("departure-dep-1"));
        EXPECT_FALSE(m_harness->text("departure-departing-in-title").isEmpty());
        // The stop card covers the home card and the filter bar; the map keeps 30 % of the screen.
        EXPECT_FALSE(visible("dashboard-card"));
        EXPECT_FALSE(visible("map-filter-bar"));
        EXPECT_DOUBLE_EQ(m_screen->controller()->layers().availableTopSpace, 0.3 * 844);
        screenshot("app-map-screen-stop-card", appearance);

        // A redraw of the screen that changes no card brings the map back to the stop.
        mapkit::MapEngine& map = mapItem()->engine();
        const mapkit::LatLng stopPoint = tram->pointAnnotation().point;
        map.setCamera(mapkit::CameraOptions{
            mapkit::LatLng{stopPoint.latitude + 0.01, stopPoint.longitude}, {}, {}, {}, {}});
        m_screen->viewState().setIsSettingPresented(false);
        settle();
        m_scheduler.advance(600);
        EXPECT_NEAR(map.cameraState().center.latitude, stopPoint.latitude, 1e-6);
        EXPECT_NEAR(map.cameraState().center.longitude, stopPoint.longitude, 1e-6);

        // The header's close button.
        QQuickItem* header = m_harness->find("stop-card-header-view");
        auto* close = header ? header->findChild<QQuickItem*>("card-close-button") : nullptr;
        ASSERT_TRUE(close && close->isVisible());
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, Qt::NoModifier,
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        settle();
        EXPECT_FALSE(visible("stop-card"));
        EXPECT_FALSE(m_screen->stopCardSlot()->viewState());
        EXPECT_FALSE(screenStore().selectedStop());
        EXPECT_TRUE(visible("dashboard-card"));
        EXPECT_TRUE(visible("map-settings-button"));
    }
}

TEST_F(MapPresentationScreenTest, ADroppedPinShowsItsPlacesCardInPlaceOfTheHomeCard)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        rest();
        // As the coordinator leaves a long press: the pin on the map and its place chosen.
        m_screen->coordinator().setPins(
            {std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.8102, 144.9628})});
        m_screen->store().setSelectedSearchResult(std::make_shared<NamedPlace>());
        m_screen->viewState().setPinOnMapDetailInfoCardPresented(true);
        settle();
        ASSERT_TRUE(visible("dropped-pin-card"));
        EXPECT_TRUE(visible("dropped-pin-back-button"));
        EXPECT_EQ(m_harness->text("dropped-pin-card-title"), "Swanston Street");
        EXPECT_EQ(m_harness->text("dropped-pin-card-content"), "Melbourne VIC 3000");
        EXPECT_FALSE(visible("dashboard-card"));
        EXPECT_FALSE(visible("map-filter-bar"));
        screenshot("app-map-screen-dropped-pin", appearance);

        // The card's close button goes back where the pin came from: here, home.
        ASSERT_TRUE(m_harness->click("dropped-pin-card-close"));
        settle();
        EXPECT_FALSE(m_screen->store().selectedSearchResult());
        EXPECT_FALSE(m_harness->find("dropped-pin-card"));
        EXPECT_FALSE(visible("dropped-pin-back-button"));
        EXPECT_TRUE(visible("dashboard-card"));
        EXPECT_TRUE(visible("map-filter-bar"));
    }
}

TEST_F(MapPresentationScreenTest, TheDestinationSearchLeadsToTheMapAndToTheChosenPlacesCard)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    m_screen->viewState().presentSearchDestinationView().send(rx::Unit());
    settle();
    ASSERT_TRUE(visible("search-destination-view"));
    EXPECT_TRUE(visible("search-find-on-map"));

    // Find on map: the overlay over the map, and its back button returns to the search.
    ASSERT_TRUE(m_harness->click("search-find-on-map"));
    settle();
    EXPECT_FALSE(visible("search-destination-view"));
    ASSERT_TRUE(visible("finding-on-map-card"));
    ASSERT_TRUE(m_harness->click("finding-on-map-back-button"));
    settle();
    EXPECT_FALSE(visible("finding-on-map-card"));
    EXPECT_TRUE(visible("search-destination-view"));

    // A picked place opens its card in place of the search, with the keyboard's focus in it.
    m_harness->find("search-bar-text-field-input")->forceActiveFocus();
    m_screen->viewState().presentSelectedSearchResultView().send(std::make_shared<NamedPlace>());
    settle();
    EXPECT_FALSE(visible("search-destination-view"));
    ASSERT_TRUE(visible("search-result-card"));
    const QQuickItem* focused = m_harness->window()->activeFocusItem();
    bool inCard = false;
    for (const QQuickItem* up = focused; up && !inCard; up = up->parentItem())
        inCard = up == m_harness->find("search-result-card");
    EXPECT_TRUE(inCard && focused->isVisible() && focused->activeFocusOnTab())
        << (focused ? focused->objectName().toStdString() : "nothing");
    EXPECT_EQ(m_harness->text("search-result-card-name"), "Swanston Street");
    ASSERT_TRUE(m_harness->click("search-result-card-close"));
    settle();
    EXPECT_FALSE(m_screen->store().selectedSearchResult());
    EXPECT_FALSE(visible("search-result-card"));
}

// The on-screen keyboard as the input method reports it on the app's notices: the destination search and
// the planner's place search keep their results above it, and take the whole height back when it hides.
TEST_F(MapPresentationScreenTest, TheSearchScreensKeepTheirResultsAboveTheKeyboard)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    kit::KeyboardNotifications keyboard(nullptr, m_notifications);
    const auto bottomInset = [this] {
        const QQuickItem* view = m_harness->find("search-destination-view");
        const QQuickItem* scroll = m_harness->find("search-scroll");
        return view && scroll ? view->height() - scroll->mapToItem(view, QPointF(0, scroll->height())).y()
                              : -1;
    };
    const auto place = std::make_shared<NamedPlace>();
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"destination search",
         [this] { m_screen->viewState().presentSearchDestinationView().send(rx::Unit()); }},
        {"the planner's place search",
         [this, place] {
             m_screen->viewState().presentJourneySearchView().send({place, place});
             settle();
             ASSERT_TRUE(m_screen->journeyCardSlot()->plannerView());
             m_screen->journeyCardSlot()->plannerView()->store()->presentSearchFor(
                 journeys::JourneySearchStore::SearchResultFor::to);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        ASSERT_TRUE(visible("search-destination-view"));
        EXPECT_EQ(bottomInset(), 0);

        keyboard.keyboardVisibilityChanged(true, QRectF(0, 544, 390, 300));
        settle();
        EXPECT_EQ(bottomInset(), 300);
        keyboard.keyboardVisibilityChanged(false, QRectF());
        settle();
        EXPECT_EQ(bottomInset(), 0);
        m_harness->click("search-back-button");
        settle();
    }

    // The end-of-trip rating's reasons panel rises above the keyboard too.
    m_screen->viewState().setEndOfTripFeedbackPresented(true);
    settle();
    ASSERT_TRUE(m_harness->click("feedback-star-0"));
    settle();
    const auto panelBottom = [this] {
        const QQuickItem* body = m_harness->find("feedback-reasons-body");
        return body ? body->mapToScene(QPointF(0, body->height())).y() : -1;
    };
    const qreal resting = panelBottom();
    ASSERT_GT(resting, 0);
    keyboard.keyboardVisibilityChanged(true, QRectF(0, 544, 390, 300));
    settle();
    EXPECT_EQ(panelBottom(), resting - 300);
}

TEST_F(MapPresentationScreenTest, TheJourneySlotsHoldThePlannerAndTheChosenJourneysCard)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    const auto place = std::make_shared<NamedPlace>();
    ASSERT_TRUE(openThePlanner(place));
    EXPECT_FALSE(m_harness->find("placeholder-journey-planner"));
    // The backend found nothing: the list says so.
    EXPECT_TRUE(visible("journey-no-journeys"));

    // A chosen journey's card stands in place of the planner; its back button brings the planner back.
    m_screen->viewState().presentJourneyDetailsCard().send(journeyBetween(place, place));
    settle();
    ASSERT_TRUE(visible("journey-details"));
    EXPECT_FALSE(m_harness->find("placeholder-journey-details"));
    EXPECT_FALSE(visible("journey-planner"));
    EXPECT_EQ(m_harness->text("journey-details-destination"), "Swanston Street");
    ASSERT_TRUE(m_harness->click("journey-details-back"));
    settle();
    EXPECT_FALSE(m_screen->viewState().journeyDetailsCardPresented());
    EXPECT_FALSE(visible("journey-details"));
    EXPECT_TRUE(visible("journey-planner"));

    // The planner's back button returns home.
    ASSERT_TRUE(m_harness->click("journey-planner-back"));
    settle();
    EXPECT_FALSE(m_screen->viewState().journeySearchViewPresented());
    EXPECT_FALSE(visible("journey-planner"));
}

TEST_F(MapPresentationScreenTest, AChosenJourneysCardRestsWithItsSummaryAndTheJourneyClearOfIt)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        ASSERT_TRUE(load(appearance));
        rest();
        const auto item =
            journeyBetween(std::make_shared<NamedPlace>(), maptest::place("to", -37.8183, 144.9671));
        chooseInThePlanner(item);
        ASSERT_TRUE(visible("journey-details"));

        // The summary reads whole above the bottom edge.
        QQuickItem* destination = m_harness->find("journey-details-destination");
        ASSERT_TRUE(destination);
        const QRectF summary = destination->mapRectToScene(destination->boundingRect());
        EXPECT_GT(summary.top(), 0);
        EXPECT_LE(summary.bottom(), 844);
        // The journey's ends lie in the map left above the card and its map controls.
        const double cardTop = m_screen->controller()->layers().availableTopSpace;
        EXPECT_LT(cardTop, summary.top());
        for (const auto& end : {item->fromDestination, item->toDestination}) {
            const model::Geometry g = end->geometry();
            const QPointF at = mapItem()->engine().pointFor({g.latitude, g.longitude});
            EXPECT_GE(at.x(), 20 - 1e-6);
            EXPECT_LE(at.x(), 390 - 20 + 1e-6);
            EXPECT_GE(at.y(), 20 - 1e-6);
            EXPECT_LE(at.y(), cardTop - 20 + 1e-6);
        }
        // The card's move to its rest has played out by the picture.
        settle();
        screenshot("app-map-screen-journey-details", appearance);
    }
}

// A journey whose tram runs north of both its ends before it comes back: its whole line lies in the
// map left above its details card at rest, not just its ends.
TEST_F(MapPresentationScreenTest, AChosenJourneysWholeLineLiesInTheMapAboveItsCard)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    const auto item =
        journeyBetween(std::make_shared<NamedPlace>(), maptest::place("to", -37.8183, 144.9671));
    const QList<mapkit::LatLng> line{{-37.8102, 144.9628},
                                     {-37.7950, 144.9628},
                                     {-37.7950, 144.9750},
                                     {-37.8183, 144.9750},
                                     {-37.8183, 144.9671}};
    model::JourneyTripChainLegItem tram;
    tram.type = model::JourneyLegType::tram;
    tram.leg.type = model::JourneyLegType::tram;
    tram.leg.encodedPolyline = encodedPolyline(line);
    tram.route = model::Route{QStringLiteral("R-86"), QStringLiteral("86"), QStringLiteral("FFB81C"), false};
    item->journeyTripChain = {tram};
    chooseInThePlanner(item);
    settle();
    ASSERT_TRUE(visible("journey-details"));
    screenshot("app-map-screen-journey-line", kit::Appearance::light);

    const double cardTop = m_screen->controller()->layers().availableTopSpace;
    for (const mapkit::LatLng& point : line) {
        SCOPED_TRACE(testing::Message() << point.latitude << ", " << point.longitude);
        const QPointF at = mapItem()->engine().pointFor(point);
        EXPECT_GE(at.x(), 0);
        EXPECT_LE(at.x(), 390);
        EXPECT_GE(at.y(), 0);
        EXPECT_LE(at.y(), cardTop);
    }
}

TEST_F(MapPresentationScreenTest, AConfigurationThatArrivesWithAJourneyOpenOffersItsGuidance)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    const auto place = std::make_shared<NamedPlace>();
    auto ride = std::make_shared<model::JourneyDetailItem>();
    ride->fromDestination = place;
    ride->toDestination = place;
    ride->isCycleJourney = true;
    ride->isOnlyCycleJourney = true;
    ride->transportType = model::JourneyTransportType::cycle;
    m_screen->viewState().presentJourneyDetailsCard().send(ride);
    settle();
    ASSERT_TRUE(visible("journey-details"));
    EXPECT_FALSE(visible("journey-start-button")) << "no guidance in the configuration";

    m_launchAnswers.turnByTurn = true;
    m_launchStore.setHasCompleted(false);
    m_launchStore.fetchConfiguration();
    settle();
    EXPECT_TRUE(m_launchStore.isTurnByTurnEnabled());
    EXPECT_TRUE(visible("journey-start-button"));
}

TEST_F(MapPresentationScreenTest, AViewIsReadFromItsDocumentOnlyOnceItsSlotIsFirstFilled)
{
    makeScreen();
    m_harness = std::make_unique<testsupport::QmlHarness>();
    testsupport::DocumentsRead read(m_harness->engine());
    ASSERT_TRUE(m_harness->load(m_screen->view(), m_screen->viewProperties()))
        << m_harness->errors().toStdString();
    rest();
    settle();

    EXPECT_TRUE(read.contains("DashboardCardView.qml")) << "the home card is on screen";
    for (const char* unseen :
         {"MapLoadingErrorView.qml", "SideMenuView.qml", "PointOfInterestDetailsCardView.qml",
          "POIParkingDetailsCardView.qml", "SearchDestinationView.qml",
          "SearchResultDestinationDetailView.qml", "JourneySearchView.qml", "JourneyDetailsCardView.qml",
          "TurnByTurnNavigationView.qml", "FindingOnMapView.qml", "PinOnMapDestinationDetailView.qml",
          "EditFavouriteView.qml", "EndOfTripFeedbackView.qml", "ParkingSearchTimePicker.qml",
          "ParkingSortByPickerView.qml", "SettingsPage.qml"})
        EXPECT_FALSE(read.contains(QString::fromLatin1(unseen))) << unseen;

    ASSERT_TRUE(m_harness->click("dashboard-search-bar-tap"));
    settle();
    EXPECT_TRUE(visible("search-destination-view"));
    EXPECT_TRUE(read.contains("SearchDestinationView.qml"));
    EXPECT_FALSE(read.contains("JourneySearchView.qml"));
}

// The root reads these ahead while the splash is up: the screen's own document and its home card's.
TEST_F(MapPresentationScreenTest, TheDocumentsReadAheadAreTheScreensAndItsHomeCards)
{
    makeScreen();
    m_harness = std::make_unique<testsupport::QmlHarness>();
    const QList<QUrl> views = m_screen->viewsShownFirst();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views.first(), m_screen->view());
    EXPECT_EQ(views.last().fileName(), QStringLiteral("HomeCardSlotView.qml"));
    for (const QUrl& view : views) {
        QQmlComponent component(&m_harness->engine(), view);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    }
}

// The slots in the order the screen reader and Tab meet them, each at its stacking order (one of equal
// order draws over those before it); every family's place has a view that loads.
TEST_F(MapPresentationScreenTest, TheSlotsLieInTheirStackingOrderEachWithAViewThatLoads)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    QQuickItem* screen = m_harness->find("map-presentation-screen");
    ASSERT_TRUE(screen);
    QStringList placed;
    const std::function<void(QQuickItem*, qreal)> walk = [&](QQuickItem* item, qreal z) {
        const QString name = item->objectName();
        if (name.startsWith(u"slot-") || name.startsWith(u"layer-"))
            placed.append(name + u' ' + QString::number(z));
        for (QQuickItem* child : item->childItems())
            walk(child, z);
    };
    for (QQuickItem* child : screen->childItems())
        walk(child, child->z());
    EXPECT_EQ(placed, QStringList({
                          u"layer-dropped-pin 0"_qs,
                          u"slot-dropped-pin 0"_qs,
                          u"layer-results-on-map 0"_qs,
                          u"slot-home-card 1"_qs,
                          u"layer-chosen-place 2.2"_qs,
                          u"slot-chosen-place 2.2"_qs,
                          u"slot-destination-search 2.3"_qs,
                          u"slot-journey-details 2.4"_qs,
                          u"slot-stop-card 2.5"_qs,
                          u"slot-parking-card 2.5"_qs,
                          u"slot-journey-planner 2.5"_qs,
                          u"slot-guidance 3"_qs,
                          u"slot-finding-on-map 4"_qs,
                          u"slot-favourite-editor 9"_qs,
                          u"slot-end-of-trip-feedback 10"_qs,
                          u"slot-parking-stay-picker 12"_qs,
                          u"slot-sort-picker 12"_qs,
                          u"slot-settings-panel 13"_qs,
                      }));

    const QVariantList places = m_screen->cardPlaces();
    ASSERT_EQ(places.size(), 12);
    for (const QVariant& place : places) {
        const QUrl view = place.toMap().value(u"view"_qs).toUrl();
        QQmlComponent component(&m_harness->engine(), view);
        EXPECT_TRUE(component.isReady())
            << view.toString().toStdString() << component.errorString().toStdString();
    }
}

TEST_F(MapPresentationScreenTest, TheHomeSlotHoldsTheDashboardCardWhoseSearchBarOpensDestinationSearch)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    settle();
    QQuickItem* card = m_harness->find("dashboard-card");
    ASSERT_TRUE(card);
    EXPECT_TRUE(QString::fromLatin1(card->metaObject()->className()).startsWith("DashboardCardView"));
    EXPECT_TRUE(visible("dashboard-search-bar"));
    EXPECT_TRUE(visible("dashboard-map-controls"));
    EXPECT_FALSE(m_harness->find("placeholder-dashboard-card"));

    ASSERT_TRUE(m_harness->click("dashboard-search-bar-tap"));
    settle();
    EXPECT_TRUE(visible("search-destination-view"));
}

TEST_F(MapPresentationScreenTest, TheSettingsButtonOpensThePanelAboveEverythingAndItsBackButtonClosesIt)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    ASSERT_TRUE(m_harness->click("map-settings-button"));
    settle();
    EXPECT_TRUE(visible("setting-dash-board"));
    EXPECT_FALSE(visible("map-settings-button"));
    ASSERT_TRUE(m_harness->click("settings-back-button"));
    settle();
    EXPECT_FALSE(m_screen->viewState().isSettingPresented());
    EXPECT_TRUE(visible("map-settings-button"));
}

// What a screen reader finds on the window outside the item: the names of the shown nodes it would read
// or press there, with their roles.
QStringList readOutside(QAccessibleInterface* node, const QQuickItem* inside)
{
    QStringList read;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // What is not shown is not read.
        if (!child || child->state().invisible)
            continue;
        const auto* item = qobject_cast<const QQuickItem*>(child->object());
        bool within = false;
        for (const QQuickItem* up = item; up && !within; up = up->parentItem())
            within = up == inside;
        if (within)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty() || child->actionInterface())
            read << QStringLiteral("%1 (%2)").arg(name, QString::number(child->role(), 16));
        read << readOutside(child, inside);
    }
    return read;
}

// The Terms page opens as a sheet over the settings: the settings under it leave the accessibility
// tree, and the dimmed backdrop beside the sheet, which a tap closes it by, is no control of its own.
// Only the sheet is read; closing it brings the settings back.
TEST_F(MapPresentationScreenTest, TheTermsSheetOverTheSettingsIsAllAScreenReaderFinds)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    ASSERT_TRUE(m_harness->click("map-settings-button"));
    settle();
    ASSERT_TRUE(visible("settings-about-row-0"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_harness->window());
    ASSERT_TRUE(window);
    ASSERT_TRUE(readOutside(window, nullptr).join('\n').contains("Terms")) << "the settings are read";

    // As the Terms row does, where the build knows the pages' address.
    m_screen->settings().setWebViewItem(
        model::WebViewItem{QStringLiteral("Terms of Use"), QUrl(QStringLiteral("http://127.0.0.1:9/terms"))});
    settle();
    // Without the browser engine (as here) the sheet names its page and offers its close button.
    ASSERT_TRUE(visible("web-page-sheet"));
    const QQuickItem* page = m_harness->find("dashboard-settings-sheet-page");
    ASSERT_TRUE(page);
    EXPECT_EQ(readOutside(window, page), QStringList());
    QStringList inside;
    for (const char* name : {"web-page-sheet-title", "web-page-sheet-close"}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(m_harness->find(name));
        inside << (node ? node->text(QAccessible::Name) : QString());
    }
    EXPECT_EQ(inside, QStringList({"Terms of Use", "Close"}));

    ASSERT_TRUE(m_harness->click("web-page-sheet-close"));
    settle();
    EXPECT_TRUE(visible("settings-about-row-0"));
}

// The stops that lie under the home card are not read: a tap there lands on the card. Those above it
// are read, as is the map.
TEST_F(MapPresentationScreenTest, AScreenReaderReadsNoStopUnderTheHomeCard)
{
    map::MapMarkerList::actAsIfScreenReaderOn(true);
    const auto off = qScopeGuard([] { map::MapMarkerList::actAsIfScreenReaderOn(false); });
    ASSERT_TRUE(load(kit::Appearance::light));
    showStops();
    // The stops drawn near the top moved down, some under the card.
    mapItem()->engine().panBy(QPointF(0, 450));
    settle();
    m_harness->settle([this] { m_scheduler.runUntilIdle(); });
    const QQuickItem* card = m_harness->find("dashboard-card");
    ASSERT_TRUE(card && card->isVisible());
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    // What is drawn, as a screen reader's user would see it: a marker read is one not covered.
    const testsupport::DrawnScene scene(*m_harness->window());
    int under = 0;
    int above = 0;
    for (int i = 0;; ++i) {
        const QQuickItem* marker = m_harness->find(QStringLiteral("map-marker-%1").arg(i));
        if (!marker)
            break;
        const QPointF middle = marker->mapToScene(QPointF(marker->width() / 2, marker->height() / 2));
        if (!QRectF(QPointF(0, 0), m_harness->window()->size()).contains(middle))
            continue;
        if (!marker->isVisible()) {
            ++under;
            EXPECT_TRUE(cardRect.contains(middle)) << marker->objectName().toStdString();
            continue;
        }
        ++above;
        const testsupport::DrawnScene::Drawn* drawn = scene.find(marker);
        ASSERT_TRUE(drawn);
        EXPECT_FALSE(scene.covers(*drawn))
            << marker->objectName().toStdString() << " at " << middle.x() << "," << middle.y();
    }
    EXPECT_GT(under, 0) << "some stops lie under the card";
    EXPECT_GT(above, 0);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_harness->window());
    ASSERT_TRUE(window);
    EXPECT_TRUE(readOutside(window, nullptr).join('\n').contains("Map (")) << "its middle is clear";
}

// The settings by the keyboard alone: Return on the settings button opens them with the focus on their
// first row (their back button is a way out, not where a person starts), Tab stays among their controls,
// Escape goes back as that button does and hands the focus back to the settings button.
TEST_F(MapPresentationScreenTest, TheKeyboardOpensTheSettingsGoesRoundThemAndEscapeGoesBack)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    auto key = [&](Qt::Key key) {
        QTest::keyClick(m_harness->window(), key);
        settle();
    };
    auto focused = [&] {
        const QQuickItem* item = m_harness->window()->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    };
    m_harness->find("map-settings-button")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(visible("setting-dash-board"));
    EXPECT_EQ(focused(), "settings-about-row-button-0");
    QStringList round;
    for (int i = 0; i < 6 && (round.isEmpty() || round.last() != "settings-back-button"); ++i) {
        key(Qt::Key_Tab);
        round << focused();
    }
    EXPECT_EQ(round.last(), "settings-back-button") << round.join(", ").toStdString();
    for (const QString& name : round) {
        const QQuickItem* item = m_harness->find(name);
        bool inSettings = false;
        for (const QQuickItem* up = item; up && !inSettings; up = up->parentItem())
            inSettings = up->objectName() == QLatin1String("settings-page");
        EXPECT_TRUE(inSettings) << name.toStdString();
    }

    key(Qt::Key_Escape);
    EXPECT_FALSE(m_screen->viewState().isSettingPresented());
    EXPECT_EQ(focused(), "map-settings-button");
}

// Every popup of the map screen, closed by the keyboard whichever way it closes, hands the focus back to
// the control that opened it, also where the popup hid it while it was up; and while it is up, a screen
// reader finds only the popup, not the screen it dims.
TEST_F(MapPresentationScreenTest, AClosedPopupHandsTheFocusBackToItsOpener)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(selectByItsChip("parking"));
    settle();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_harness->window());
    ASSERT_TRUE(window);
    const auto focused = [&] {
        const QQuickItem* item = m_harness->window()->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    };
    const auto key = [&](Qt::Key key) {
        QTest::keyClick(m_harness->window(), key);
        settle();
    };
    struct Popup {
        const char* name;
        const char* opener;
        // Opens it from the opener with the focus on it: Return, or what the opener's action does.
        std::function<void()> open;
        // Where it lies, and the control the closing key goes to first (none: where the popup put it).
        const char* shown;
        const char* closeFrom;
        Qt::Key close;
    };
    const std::function<void()> pressOpener = [&] { key(Qt::Key_Return); };
    const std::function<void()> openSortPicker = [&] {
        m_screen->viewState().setShowSortByParkingTimePickerPresented(true);
        settle();
    };
    const std::function<void()> openStayPicker = [&] {
        m_screen->controller()->actions().openParkingTimePicker();
        settle();
    };
    const std::vector<Popup> popups{
        {"the parking filter by Escape", "dashboard-parking-filter-button", pressOpener,
         "parking-filter-panel", nullptr, Qt::Key_Escape},
        {"the parking filter by Apply", "dashboard-parking-filter-button", pressOpener,
         "parking-filter-panel", "parking-filter-apply", Qt::Key_Return},
        {"the sort picker by a choice", "dashboard-parking-filter-button", openSortPicker, "sort-picker",
         "sort-picker-row-0", Qt::Key_Return},
        {"the sort picker by Escape", "dashboard-parking-filter-button", openSortPicker, "sort-picker",
         nullptr, Qt::Key_Escape},
        {"the stay picker by Escape", "dashboard-parking-filter-button", openStayPicker,
         "parking-stay-picker", nullptr, Qt::Key_Escape},
        {"the settings by Escape", "map-settings-button", pressOpener, "settings-page", nullptr,
         Qt::Key_Escape},
    };
    for (const Popup& popup : popups) {
        SCOPED_TRACE(popup.name);
        QQuickItem* opener = m_harness->find(popup.opener);
        ASSERT_TRUE(opener && opener->isVisible());
        opener->forceActiveFocus();
        popup.open();
        ASSERT_TRUE(visible(popup.shown));
        const QQuickItem* shown = m_harness->find(popup.shown);
        const QQuickItem* inside = m_harness->window()->activeFocusItem();
        bool focusInside = false;
        for (const QQuickItem* up = inside; up && !focusInside; up = up->parentItem())
            focusInside = up == shown;
        EXPECT_TRUE(focusInside) << "the focus on " << focused().toStdString();
        // Only the popup, and what the popup leaves in sight of a dimmed screen, is read.
        const QString outside = readOutside(window, shown).join('\n');
        if (QLatin1String(popup.shown) != QLatin1String("settings-page")) {
            EXPECT_FALSE(outside.contains("Settings")) << outside.toStdString();
            EXPECT_FALSE(outside.contains("Parking")) << outside.toStdString();
            EXPECT_FALSE(outside.contains("Map (")) << outside.toStdString();
        }
        if (popup.closeFrom)
            m_harness->find(popup.closeFrom)->forceActiveFocus();
        key(popup.close);
        EXPECT_FALSE(visible(popup.shown));
        EXPECT_EQ(focused(), popup.opener);
    }
}

// The destination search by the keyboard, its field empty: Tab and Shift+Tab go round its controls, each
// a named control in sight, never nothing; Escape, wherever the focus is in it, closes the search and
// hands the focus back to the search bar that opened it.
TEST_F(MapPresentationScreenTest, TheKeyboardWalksTheDestinationSearchAndEscapeClosesIt)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_harness->window(), key, modifiers);
        settle();
    };
    const auto describe = [](const QQuickItem* item) {
        if (!item)
            return QStringLiteral("<none>");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(item));
        return item->objectName() + QLatin1Char('/') + (node ? node->text(QAccessible::Name) : QString());
    };
    for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(direction == Qt::NoModifier ? "Tab" : "Shift+Tab");
        QQuickItem* bar = m_harness->find("dashboard-search-bar");
        ASSERT_TRUE(bar);
        bar->forceActiveFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(visible("search-destination-view"));
        const QQuickItem* search = m_harness->find("search-destination-view");
        QStringList walk;
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Tab, direction);
            const QQuickItem* item = m_harness->window()->activeFocusItem();
            walk << describe(item);
            bool inside = false;
            for (const QQuickItem* up = item; up && !inside; up = up->parentItem())
                inside = up == search;
            ASSERT_TRUE(item && inside && item->isVisible() && item->activeFocusOnTab())
                << "after " << walk.join(", ").toStdString();
            const bool field = item->inherits("QQuickTextInput");
            EXPECT_TRUE(field || !describe(item).endsWith('/')) << describe(item).toStdString();
        }
        key(Qt::Key_Escape);
        EXPECT_FALSE(visible("search-destination-view")) << walk.join(", ").toStdString();
        EXPECT_EQ(describe(m_harness->window()->activeFocusItem()).section('/', 0, 0),
                  "dashboard-search-bar");
    }
}

// Clear search, pressed by the keyboard, leaves the focus in the search, on its field, never on the Clear
// it hid.
TEST_F(MapPresentationScreenTest, ClearSearchHandsTheFocusToTheSearchField)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    m_harness->find("dashboard-search-bar")->forceActiveFocus();
    QTest::keyClick(m_harness->window(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(visible("search-destination-view"));
    QQuickItem* field = m_harness->find("search-bar-text-field-input");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    for (const char letter : {'T', 'o', 'w', 'n'})
        QTest::keyClick(m_harness->window(), letter);
    settle();
    QQuickItem* clear = m_harness->find("search-bar-clear-button");
    ASSERT_TRUE(clear && clear->activeFocusOnTab());
    clear->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_harness->window(), Qt::Key_Return);
    settle();
    EXPECT_EQ(m_harness->text("search-bar-text-field-input"), "");
    const QQuickItem* focused = m_harness->window()->activeFocusItem();
    EXPECT_EQ(focused, field) << (focused ? focused->objectName().toStdString() : "nothing");
}

// At a narrow phone's width, the default window's and a tablet's, no control of the main screen is cut
// off by the window's edge or covered by another: on the home card, over the parking map and in the
// planner. Over the parking map the filter button leaves the map's logo in sight, and the first chip
// lies where the chips are drawn whole.
TEST_F(MapPresentationScreenTest, NoControlIsCutOffOrCoveredAtAPhonesOrATabletsWidth)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    for (const int width : {320, 390, 700}) {
        SCOPED_TRACE(width);
        const QString suffix = QLatin1Char('-') + QString::number(width);
        m_harness->resize(QSize(width, 844));
        screenStore().setActiveMap(map::FilterPOIType::public_transport);
        settle();
        EXPECT_EQ(m_harness->layoutFaults().join(QLatin1Char('\n')).toStdString(), "") << "on the home card";
        const QQuickItem* fade = m_harness->find("map-filter-fade");
        const QQuickItem* firstChip = m_harness->find("filter-chip-public_transport");
        ASSERT_TRUE(fade && firstChip);
        EXPECT_GE(firstChip->mapToScene(QPointF()).x(),
                  fade->mapToScene(QPointF(fade->property("opaqueFrom").toReal(), 0)).x())
            << "the first chip lies where the chips fade";
        EXPECT_FALSE(m_harness->saveScreenshot(QStringLiteral("app-layout-home") + suffix).isEmpty());

        ASSERT_TRUE(selectByItsChip("parking"));
        settle();
        EXPECT_EQ(m_harness->layoutFaults().join(QLatin1Char('\n')).toStdString(), "")
            << "over the parking map";
        const QQuickItem* filterButton = m_harness->find("dashboard-parking-filter-button");
        ASSERT_TRUE(filterButton && filterButton->isVisible());
        const mapkit::OrnamentOptions logo = mapItem()->engine().ornaments().logo;
        ASSERT_EQ(logo.corner, mapkit::OrnamentCorner::BottomLeft);
        const QRectF map = mapItem()->mapRectToScene(QRectF(0, 0, mapItem()->width(), mapItem()->height()));
        // The logo's label is at most 80 points wide and 18 high.
        const QRectF logoBox(map.left() + logo.margins.x(), map.bottom() - logo.margins.y() - 18, 80, 18);
        const QRectF buttonBox = filterButton->mapRectToScene(QRectF(0, 0, filterButton->width(), 40));
        EXPECT_FALSE(logoBox.intersects(buttonBox)) << "the filter button covers the map's logo";
        EXPECT_FALSE(m_harness->saveScreenshot(QStringLiteral("app-layout-parking") + suffix).isEmpty());
        screenStore().setActiveMap(map::FilterPOIType::public_transport);
        settle();

        ASSERT_TRUE(openThePlanner(std::make_shared<NamedPlace>()));
        EXPECT_EQ(m_harness->layoutFaults().join(QLatin1Char('\n')).toStdString(), "") << "in the planner";
        EXPECT_FALSE(m_harness->saveScreenshot(QStringLiteral("app-layout-planner") + suffix).isEmpty());
        ASSERT_TRUE(m_harness->click("journey-planner-back"));
        settle();
    }
}

// The back button over a stop's, a car park's or a kerbside stretch's card raised to the top, and the
// planner's: each is drawn whole below the screen's top edge, its focus ring included, and the raised
// card leaves it and its shadow in sight. The planner's swap button lies whole inside the right edge.
TEST_F(MapPresentationScreenTest, TheBackButtonsAreWholeBelowTheTopEdgeAboveTheirRaisedCards)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    const qreal ring = 5;            // the focus ring's reach beyond a control
    const qreal shadowBelow = 4 + 2; // the back button's shadow: its blur and its offset down
    const auto expectBelowTheTop = [&](const QString& name, const QRectF& circle) {
        EXPECT_GE(circle.top() - ring, 0)
            << name.toStdString() << " is cut by the top edge at " << circle.top();
    };
    const auto raisedCard = [&](const QString& cardName, const QString& backName) {
        SCOPED_TRACE(cardName.toStdString());
        QQuickItem* card = m_harness->find(cardName);
        ASSERT_TRUE(card && card->isVisible());
        QQuickItem* container = card->findChild<QQuickItem*>("expandable-card-container");
        ASSERT_TRUE(container);
        QMetaObject::invokeMethod(container, "expand");
        settle();
        ASSERT_TRUE(container->property("expanded").toBool());
        QQuickItem* back = m_harness->find(backName);
        ASSERT_TRUE(back && back->isVisible());
        QQuickItem* disc = back->findChild<QQuickItem*>("map-card-back-button-circle");
        ASSERT_TRUE(disc);
        const QRectF circle = disc->mapRectToScene(QRectF(0, 0, disc->width(), disc->height()));
        expectBelowTheTop(backName, circle);
        const qreal cardTop =
            container->mapToScene(QPointF(0, container->property("shownTopPadding").toReal())).y();
        EXPECT_LE(circle.bottom() + shadowBelow, cardTop) << "the raised card covers the back button";
        screenshot(("app-raised-" + cardName).toLatin1().constData(), kit::Appearance::light);
    };

    m_screen->viewState().presentPointOfInterestDetailsCard().send(
        maptest::stops({{"S-1", "train_station", -37.8136, 144.9631}}).first());
    settle();
    raisedCard("stop-card", "stop-card-back");
    ASSERT_TRUE(m_harness->click("stop-card-back"));
    settle();

    for (const auto kind : {model::POIParkingType::off_street, model::POIParkingType::on_street}) {
        openParkingCard(kind,
                        kind == model::POIParkingType::off_street ? "off_street_P-301" : "on_street_K-12",
                        QStringLiteral("Queen Victoria Market"));
        raisedCard("parking-card", "parking-card-back");
        ASSERT_TRUE(m_harness->click("parking-card-back"));
        settle();
    }

    ASSERT_TRUE(openThePlanner(std::make_shared<NamedPlace>()));
    QQuickItem* back = m_harness->find("journey-planner-back");
    ASSERT_TRUE(back);
    expectBelowTheTop("journey-planner-back",
                      back->mapRectToScene(QRectF(0, 0, back->width(), back->height())));
    QQuickItem* swap = m_harness->find("journey-swap-button");
    ASSERT_TRUE(swap);
    EXPECT_LE(swap->mapRectToScene(QRectF(0, 0, swap->width(), swap->height())).right(), 390);
    screenshot("app-planner-top", kit::Appearance::light);
}

// Every card that carries the map's floating buttons, raised as far as it goes (or taller than a short
// window), leaves none of the buttons it pushed above the window as a Tab stop or a usable node a screen
// reader reaches; what the window still shows of them stays as it was.
TEST_F(MapPresentationScreenTest, TheMapButtonsARaisedCardPushesAboveTheWindowLeaveTabAndTheBus)
{
    const QSize shortWindow(390, 200);
    const auto place = std::make_shared<NamedPlace>();
    struct Case {
        const char* card;
        std::function<void()> raise;
    };
    const auto expandJourney = [&] {
        m_screen->viewState().presentJourneyDetailsCard().send(journeyBetween(place, place));
        settle();
        QMetaObject::invokeMethod(m_harness->find("journey-expandable-card"), "expand");
    };
    const std::vector<Case> cases = {
        {"dashboard-card",
         [&] {
             QMetaObject::invokeMethod(m_harness->find("expandable-dockable-card-container"), "expandByUser");
         }},
        {"journey-details", expandJourney},
        {"search-result-card",
         [&] {
             m_screen->viewState().presentSelectedSearchResultView().send(place);
             settle();
             m_harness->resize(shortWindow);
         }},
        {"dropped-pin-card",
         [&] {
             m_screen->coordinator().setPins(
                 {std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.8102, 144.9628})});
             m_screen->store().setSelectedSearchResult(place);
             m_screen->viewState().setPinOnMapDetailInfoCardPresented(true);
             settle();
             m_harness->resize(shortWindow);
         }},
        {"finding-on-map-view",
         [&] {
             m_screen->viewState().presentSearchDestinationView().send(rx::Unit());
             settle();
             ASSERT_TRUE(m_harness->click("search-find-on-map"));
             settle();
             m_harness->resize(shortWindow);
         }},
        {"edit-favourite-view",
         [&] {
             m_screen->store().setSelectedSearchResult(place);
             m_screen->viewState().setEditFavoutiteItemCardPresented(true);
             settle();
             m_harness->resize(shortWindow);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.card);
        ASSERT_TRUE(load(kit::Appearance::light));
        // The user's position known: both buttons stand over the cards, the taller row.
        m_location.location.send(model::Coordinate{-37.8136, 144.9631});
        rest();
        each.raise();
        settle();
        m_harness->settle([this] { m_scheduler.runUntilIdle(); });
        QQuickItem* card = m_harness->find(QString::fromLatin1(each.card));
        ASSERT_TRUE(card && card->isVisible());

        QList<QQuickItem*> pushed;
        QList<QQuickItem*> buttons;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == "map-legend-group" || item->objectName() == "map-recentre-button")
                buttons.append(item);
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(card);
        for (QQuickItem* button : std::as_const(buttons)) {
            if (button->mapToScene(QPointF(0, 0)).y() < 0)
                pushed.append(button);
        }
        ASSERT_FALSE(pushed.isEmpty()) << "the raised card pushes a map button above the window";
        const auto inPushed = [&](const QQuickItem* item) {
            for (; item; item = item->parentItem()) {
                if (pushed.contains(item))
                    return true;
            }
            return false;
        };
        // The screen reader's tree: a pushed button and all in it are off, or unseen.
        for (QQuickItem* button : std::as_const(pushed)) {
            QList<QQuickItem*> inside = button->findChildren<QQuickItem*>();
            inside.prepend(button);
            for (QQuickItem* item : std::as_const(inside)) {
                QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
                if (!node)
                    continue;
                const QAccessible::State state = node->state();
                EXPECT_TRUE(state.disabled || state.invisible)
                    << '"' << node->text(QAccessible::Name).toStdString() << "\" ["
                    << item->objectName().toStdString() << "] is usable at y "
                    << item->mapToScene(QPointF(0, 0)).y();
            }
        }
        // Tab's round of the window: it never stops in a pushed button.
        QSet<QQuickItem*> visited;
        for (QQuickItem* stop = m_harness->window()->contentItem()->nextItemInFocusChain(true);
             stop && !visited.contains(stop); stop = stop->nextItemInFocusChain(true)) {
            visited.insert(stop);
            EXPECT_FALSE(inPushed(stop)) << "Tab stops at " << stop->objectName().toStdString() << " at y "
                                         << stop->mapToScene(QPointF(0, 0)).y();
        }
    }
}

// The chips scroll within the bar's leading inset, as the row's own edge, whichever renderer draws them:
// a row scrolled along to the parking chip is drawn up to that inset and not over the settings button
// or its focus ring, and the first chip at rest keeps its own ring in sight.
TEST_F(MapPresentationScreenTest, TheChipRowIsCutAtTheBarsInsetClearOfTheSettingsButton)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(selectByItsChip("parking"));
    settle();
    ASSERT_GT(m_harness->property("filter-poi-view", "contentX").toReal(), 0) << "the row has scrolled";
    // What clips the row.
    const QQuickItem* row = m_harness->find("filter-poi-view");
    const QQuickItem* cut = row ? row->parentItem() : nullptr;
    const QQuickItem* settings = m_harness->find("map-settings-button");
    ASSERT_TRUE(cut && cut->clip() && settings && settings->isVisible());
    const qreal cutAt = cut->mapToScene(QPointF()).x();
    const qreal ring = 5; // the focus ring's reach beyond a control
    EXPECT_GE(cutAt, settings->mapToScene(QPointF(settings->width(), 0)).x() + ring)
        << "the chips lie over the settings button";
    EXPECT_LE(cutAt, m_screen->controller()->filterMapBarHeight())
        << "the chips are cut short of the bar's inset";
    screenshot("app-map-chips-scrolled", kit::Appearance::light);

    ASSERT_TRUE(selectByItsChip("public_transport"));
    settle();
    const QQuickItem* first = m_harness->find("filter-chip-public_transport");
    ASSERT_TRUE(first);
    EXPECT_GE(first->mapToScene(QPointF()).x() - ring, cutAt) << "the first chip's ring is cut";
}

// A stay summary wrapped onto a second line lifts the resting home card, the filter button with it: the
// map's logo goes up as far, and stays in sight above the button.
TEST_F(MapPresentationScreenTest, AWrappedStayLiftsTheMapsLogoAboveTheFilterButton)
{
    // A fixed day: the summary's width, and so its wrapping, goes with the dates it names.
    const QTimeZone plusTen(10 * 3600);
    m_clock.setNow(QDateTime(QDate(2024, 5, 14), QTime(8, 30), plusTen));
    m_clock.setTimeZone(plusTen);
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    m_harness->resize(QSize(320, 844));
    ASSERT_TRUE(selectByItsChip("parking"));
    // Close enough in for the card to list the car parks, and their stay, rather than ask to zoom in.
    mapItem()->engine().setCamera(mapkit::CameraOptions{{}, {}, 16.0, {}, {}});
    settle();
    ASSERT_FALSE(screenStore().shouldShowZoomingToViewParkings());
    const auto logoBox = [this] {
        const mapkit::OrnamentOptions logo = mapItem()->engine().ornaments().logo;
        const QRectF map = mapItem()->mapRectToScene(QRectF(0, 0, mapItem()->width(), mapItem()->height()));
        // The logo's label is at most 80 points wide and 18 high.
        return QRectF(map.left() + logo.margins.x(), map.bottom() - logo.margins.y() - 18, 80, 18);
    };
    const QRectF unlifted = logoBox();

    // Tomorrow from 07:00 to 09:00: the summary names both days and wraps at this width.
    parking::ParkingTimeStore& times = m_screen->parkingArea().parkingTimeStore();
    const QDateTime start(times.startDate().date().addDays(1), QTime(7, 0), times.startDate().timeZone());
    times.setStartDate(start);
    times.setEndDate(start.addSecs(2 * 3600));
    settle();
    const QQuickItem* stay = m_harness->find(QStringLiteral("off-street-stay-text"));
    ASSERT_TRUE(stay);
    ASSERT_GT(stay->property("lineCount").toInt(), 1) << stay->property("text").toString().toStdString();
    const QQuickItem* filterButton = m_harness->find("dashboard-parking-filter-button");
    ASSERT_TRUE(filterButton && filterButton->isVisible());
    const QRectF buttonBox = filterButton->mapRectToScene(QRectF(0, 0, filterButton->width(), 40));
    EXPECT_LT(logoBox().top(), unlifted.top()) << "the logo stays where the unlifted card left it";
    EXPECT_FALSE(logoBox().intersects(buttonBox)) << "the lifted filter button covers the map's logo";
    screenshot("app-layout-parking-stay-wrapped", kit::Appearance::light);
}

// An area with more parking than one answer may carry: the answer passes the client's limit. Asking again
// meets the same limit, so it is asked for once, and the card says what helps, zooming in, instead of a
// retry banner; an answer that fits, once zoomed in, lists the car parks again.
TEST_F(MapPresentationScreenTest, AParkingAnswerOverTheLimitIsAskedForOnceAndAsksToZoomIn)
{
    using Answer = testsupport::LoopbackServer::Answer;
    testsupport::LoopbackServer server;
    const QString path = QStringLiteral("/api/parking/locations");
    QStringList features;
    const QString filler = QString(900, u'x');
    for (int i = 0; features.size() * 1000 <= platform::HttpClient::maxBodyBytes; ++i)
        features << testsupport::parkingFeature(QStringLiteral("P-%1").arg(i),
                                                QStringLiteral(R"("note": "%1")").arg(filler));
    const QByteArray tooLarge = testsupport::parkingCollection(features);
    ASSERT_GT(tooLarge.size(), platform::HttpClient::maxBodyBytes);
    server.setAnswer(path, Answer::json(200, tooLarge));
    backend::NetworkManager client(std::make_shared<platform::NetworkHttpClient>(), std::nullopt, m_user,
                                   m_provider, std::make_shared<platform::FixedDeviceInfo>(), m_clock,
                                   server.url(QStringLiteral("/api")).toString());
    ParkingFromBackend data(m_data, client);
    m_mapData = &data;
    // The screen goes before the client and the server it asks.
    const auto dropScreen = qScopeGuard([this] {
        m_harness.reset();
        m_screen.reset();
    });
    const auto parkingRequests = [&] {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
                             [&](const auto& r) { return r.path == path; });
    };
    // Virtual time runs on (the retry's delay, were there one) while the loopback sockets turn.
    const auto runFor = [this](int ms, const std::function<bool()>& until = {}) {
        return QTest::qWaitFor(
            [&] {
                m_scheduler.advance(50);
                settle();
                return until && until();
            },
            ms);
    };

    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(selectByItsChip("parking"));
    // Close enough in for the card to list the car parks rather than ask to zoom in.
    mapItem()->engine().setCamera(mapkit::CameraOptions{{}, {}, 16.0, {}, {}});
    settle();
    ASSERT_TRUE(runFor(20000, [&] { return screenStore().parkingAnswerTooLarge(); }))
        << "the answer was never refused";
    // A retry would come within a second of virtual time: three pass here, however slowly the machine
    // turns, and then every query asked has reached the server before they are counted.
    for (int i = 0; i < 60; ++i) {
        m_scheduler.advance(50);
        settle();
    }
    ASSERT_TRUE(runFor(20000, [&] { return parkingRequests() >= data.asked; }))
        << "a query asked never reached the server";
    ASSERT_GE(data.asked, 1);
    EXPECT_EQ(parkingRequests(), data.asked) << "each query asked once, none again";
    EXPECT_TRUE(m_console.lines().join(u'\n').contains(
        QStringLiteral("The server's answer is larger than the limit of 8388608 bytes")));
    EXPECT_TRUE(screenStore().shouldShowZoomingToViewParkings());
    EXPECT_TRUE(visible("dashboard-zoom-in-notice"));
    EXPECT_EQ(m_harness->text("zoom-in-notice-title"),
              kit::LocalizedString::NewParking::nearby_parking_zooming());
    EXPECT_FALSE(m_screen->alertStore()->isShowBanner()) << "no retry banner";
    EXPECT_FALSE(screenStore().regionQuery().error());
    EXPECT_TRUE(screenStore().regionQuery().isLoaded());

    // Zoomed in, the area's answer fits: the card lists it again.
    server.setAnswer(path, Answer::json(200, testsupport::parkingCollection(
                                                 {testsupport::parkingFeature(QStringLiteral("P-1"))})));
    const int askedBefore = data.asked;
    mapItem()->engine().setCamera(mapkit::CameraOptions{{}, {}, 17.5, {}, {}});
    ASSERT_TRUE(runFor(20000, [&] { return !screenStore().parkingAnswerTooLarge(); }));
    EXPECT_GT(data.asked, askedBefore);
    EXPECT_FALSE(screenStore().shouldShowZoomingToViewParkings());
    EXPECT_FALSE(visible("dashboard-zoom-in-notice"));
}

TEST_F(MapPresentationScreenTest, TheSortPickerAppliesTheTappedOrderAndCloses)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        ASSERT_TRUE(load(appearance));
        m_screen->viewState().setShowSortByParkingTimePickerPresented(true);
        settle();
        ASSERT_TRUE(visible("sort-picker"));
        EXPECT_FALSE(m_harness->find("placeholder-sort-picker"));
        EXPECT_EQ(m_harness->text("sort-picker-row-0-title"), "Distance");
        EXPECT_EQ(m_harness->property("sort-picker-row-1-mark", "opacity").toDouble(), 1);
        screenshot("app-sort-picker", appearance);
    }
    ASSERT_TRUE(m_harness->click("sort-picker-row-0"));
    settle();
    EXPECT_EQ(m_screen->parkingArea().filterParkingState()->isSortBy(), model::ParkingSortType::distance);
    EXPECT_FALSE(m_screen->viewState().showSortByParkingTimePickerPresented());

    // Outside the panel: closed, the order kept.
    m_screen->viewState().setShowSortByParkingTimePickerPresented(true);
    settle();
    ASSERT_TRUE(visible("sort-picker"));
    EXPECT_EQ(m_harness->property("sort-picker-row-0-mark", "opacity").toDouble(), 1);
    QQuickItem* backdrop = m_harness->find("sort-picker-backdrop");
    ASSERT_TRUE(backdrop);
    QTest::mouseClick(m_harness->window(), Qt::LeftButton, Qt::NoModifier,
                      backdrop->mapToScene({195, 30}).toPoint());
    settle();
    EXPECT_FALSE(m_screen->viewState().showSortByParkingTimePickerPresented());
    EXPECT_EQ(m_screen->parkingArea().filterParkingState()->isSortBy(), model::ParkingSortType::distance);
}

TEST_F(MapPresentationScreenTest, TheSortPickerAppliesToTheFilterItOpenedWith)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    parking::ParkingCardSlot& cards = *m_screen->parkingCardSlot();
    const int price = int(model::ParkingSortType::price);
    const int distance = int(model::ParkingSortType::distance);
    EXPECT_EQ(m_screen->controller()->sortPickerItems(), (QList<int>{price, distance}));
    const auto opened = m_screen->parkingArea().filterParkingState();
    ASSERT_TRUE(opened);
    opened->setIsSortBy(model::ParkingSortType::distance);

    m_screen->viewState().setShowSortByParkingTimePickerPresented(true);
    settle();
    EXPECT_EQ(cards.sortPickerSelection(), distance);
    // Cancel changes nothing but the flag.
    m_screen->controller()->actions().cancelSortPicker();
    EXPECT_FALSE(m_screen->viewState().showSortByParkingTimePickerPresented());
    EXPECT_EQ(opened->isSortBy(), model::ParkingSortType::distance);
    settle();

    m_screen->viewState().setShowSortByParkingTimePickerPresented(true);
    settle();
    // The area takes another filter store while the picker is open; the pick goes to the first.
    const auto later = std::make_shared<parking::ParkingFilterStore>();
    later->setIsSortBy(model::ParkingSortType::distance);
    m_screen->parkingArea().setFilterParkingState(later);
    settle();
    cards.applySortOrder(price);
    EXPECT_EQ(opened->isSortBy(), model::ParkingSortType::price);
    EXPECT_EQ(later->isSortBy(), model::ParkingSortType::distance);
    EXPECT_FALSE(m_screen->viewState().showSortByParkingTimePickerPresented());
}

TEST_F(MapPresentationScreenTest, AnOpenCarParkCardFollowsTheMapsSelectedCarPark)
{
    struct FollowingStore final : cards::ParkingDetailsStore {
        QStringList updates;
        void cancelFetchDetails() override {}
        void updateParking(const map::POIParkingAnnotationPtr& marker) override
        {
            updates.append(marker->pointID());
        }
    };
    const auto carPark = [](const QString& id) {
        auto annotation = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street,
                                                                      QStringLiteral("off_street_") + id);
        annotation->detailUrl = QStringLiteral("/parking/") + id;
        return map::POIParkingAnnotationPtr(annotation);
    };
    makeScreen();
    auto details = std::make_shared<FollowingStore>();
    m_screen->store().setPOIParkingDetailsStore(details);
    m_screen->coordinator().selectParking(carPark("1"));
    EXPECT_TRUE(details->updates.isEmpty());
    m_screen->viewState().setPOIParkingDetailsCardPresented(true);
    m_scheduler.runOneTurn();
    ASSERT_TRUE(m_screen->controller()->layers().parkingCard);
    // The marker of the moment when the card came, then each new one; an empty selection is skipped.
    m_screen->coordinator().selectParking(nullptr);
    m_screen->coordinator().selectParking(carPark("2"));
    EXPECT_EQ(details->updates, (QStringList{"off_street_1", "off_street_2"}));

    // A closed card follows nothing.
    m_screen->viewState().setPOIParkingDetailsCardPresented(false);
    m_scheduler.runOneTurn();
    m_screen->coordinator().selectParking(carPark("3"));
    EXPECT_EQ(details->updates.size(), 2);
}

TEST_F(MapPresentationScreenTest, TheCarParkCardAndTheStayPickerFillTheirSlots)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        ASSERT_TRUE(load(appearance));
        openParkingCard(model::POIParkingType::off_street, QStringLiteral("off_street_P-301"),
                        QStringLiteral("Queen Victoria Market Car Park"));
        ASSERT_TRUE(visible("parking-card"));
        EXPECT_FALSE(m_harness->find("placeholder-parking-card"));
        EXPECT_EQ(m_harness->text("parking-card-name"), "Queen Victoria Market Car Park");
        EXPECT_TRUE(visible("parking-card-status"));
        screenshot("app-parking-card", appearance);

        // The your-rate box's edit button opens the stay picker over the card; Done closes it.
        m_screen->controller()->actions().openParkingTimePicker();
        settle();
        ASSERT_TRUE(visible("parking-stay-picker"));
        EXPECT_FALSE(m_harness->find("placeholder-parking-stay-picker"));
        screenshot("app-parking-stay-picker", appearance);
        ASSERT_TRUE(m_harness->click("stay-picker-done"));
        settle();
        EXPECT_FALSE(m_screen->viewState().isParkingTimePickerPresented());
        EXPECT_FALSE(visible("parking-stay-picker"));

        ASSERT_TRUE(m_harness->click("parking-card-back"));
        settle();
        EXPECT_FALSE(visible("parking-card"));
        EXPECT_FALSE(m_screen->parkingCardSlot()->cardState());
    }
}

// The device has no position here: the car park's route opens the planner towards it, its start to
// choose, in place of the card.
TEST_F(MapPresentationScreenTest, ACarParksRouteWithoutAPositionOpensThePlannerTowardsIt)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    openParkingCard(model::POIParkingType::off_street, QStringLiteral("off_street_P-301"));
    // The card's rows and columns are laid out as a frame is drawn: the tap lands where they are seen.
    (void)m_harness->window()->grabWindow();
    ASSERT_TRUE(visible("parking-route-button"));
    const QString name = m_harness->text("parking-card-name");
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(m_harness->click("parking-route-button"));
    settle();
    EXPECT_TRUE(m_urlOpener.openedUrls().isEmpty());
    ASSERT_TRUE(visible("journey-planner"));
    EXPECT_FALSE(visible("parking-card"));
    EXPECT_EQ(m_harness->text("journey-to-field-value"), name);
    EXPECT_NE(m_harness->text("journey-from-field-value"), name);
    screenshot("app-parking-route-without-position", kit::Appearance::light);
}

TEST_F(MapPresentationScreenTest, TheChipsSwitchTheMapBetweenTheFilters)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(m_harness->click("filter-chip-cycling"));
    settle();
    EXPECT_EQ(screenStore().filterActive(), map::FilterPOIType::cycling);
    EXPECT_EQ(mapItem()->engine().styleUri()->toString(), "lumra://styles/cycling-light");
}

// The stop slot's card, without its view: what the screen makes for an open stop card and what the
// card's actions do on the screen.
class StopCardSlotTest : public MapPresentationScreenTest {
protected:
    StopCardSlotTest()
    {
        makeScreen();
        testsupport::appAlerts()
            .presentAlertPublisher()
            .publisher()
            .sink([this](const kit::LumraAlert::Alert& alert) { m_alerts.append(alert); })
            .storeIn(m_subscriptions);
        QObject::connect(&slot(), &stops::StopCardSlot::viewStateChanged, [this] {
            if (card())
                m_madeStores.append(card()->store());
        });
    }
    void tapStop(const char* id)
    {
        m_screen->viewState().presentPointOfInterestDetailsCard().send(
            maptest::stops({{id, "train_station", -37.8136, 144.9631}}).first());
        settle();
    }
    stops::StopCardSlot& slot() const { return *m_screen->stopCardSlot(); }
    stops::StopCardViewState* card() const { return slot().viewState(); }

    QList<kit::LumraAlert::Alert> m_alerts;
    // The store of each card the slot made, while it lives.
    QList<QPointer<stops::PointOfInterestDetailsStore>> m_madeStores;
    rx::CancellableSet m_subscriptions;
};

TEST_F(StopCardSlotTest, MakesOneViewStatePerOpenCardAndDropsItWithItsStoreWhenTheCardCloses)
{
    EXPECT_FALSE(card());
    QSignalSpy changes(&slot(), &stops::StopCardSlot::viewStateChanged);
    tapStop("19843");
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->store()->pointOfInterestId(), "19843");
    EXPECT_EQ(card()->stopName(), "Flinders Street Station");
    const QPointer<stops::StopCardViewState> first = card();
    const QPointer<stops::PointOfInterestDetailsStore> firstStore = card()->store();

    // Redraws of the screen keep the card.
    m_screen->controller()->setScreenHeight(700);
    m_screen->viewState().setIsSettingPresented(true);
    settle();
    m_screen->viewState().setIsSettingPresented(false);
    settle();
    EXPECT_EQ(card(), first);
    EXPECT_EQ(changes.size(), 1);

    // Another stop: a new card with a new store; the first goes with its store.
    tapStop("19854");
    ASSERT_TRUE(card());
    EXPECT_NE(card(), first);
    EXPECT_EQ(card()->store()->pointOfInterestId(), "19854");
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstStore);

    // The close button returns home: no stop selected, no store, no card, the home card back.
    const QPointer<stops::PointOfInterestDetailsStore> secondStore = card()->store();
    card()->close();
    settle();
    EXPECT_FALSE(card());
    EXPECT_FALSE(secondStore) << "a closed card's departures must stop polling";
    EXPECT_FALSE(m_screen->store().pointOfInterestDetailsStore());
    EXPECT_FALSE(screenStore().selectedStop());
    EXPECT_TRUE(m_screen->controller()->layers().homeCard);
    EXPECT_FALSE(m_screen->controller()->layers().stopCard);
}

TEST_F(StopCardSlotTest, TheBannersRetryOfAFailedCardSendsTheStopAgainAndHoldsNoClosedStore)
{
    m_stopSources.detailsFail = true;
    tapStop("19843");
    kit::LumraBannerStore& banner = m_screen->coordinator().alertStore();
    ASSERT_TRUE(banner.isShowBanner());
    ASSERT_EQ(m_madeStores.size(), 1);
    EXPECT_FALSE(m_madeStores.first()) << "the banner holds no store of the closed card";
    EXPECT_FALSE(card()) << "a failed card closes";
    EXPECT_FALSE(m_screen->viewState().pointOfInterestDetailsCardPresented());

    m_stopSources.detailsFail = false;
    const int departuresBefore = m_stopSources.departuresRequests;
    banner.handleBannerAction();
    settle();
    EXPECT_EQ(m_stopSources.detailsRequests, (QStringList{"19843", "19843"}));
    ASSERT_TRUE(card());
    EXPECT_EQ(m_madeStores.size(), 2);
    EXPECT_TRUE(card()->isLoaded());
    EXPECT_TRUE(m_screen->viewState().pointOfInterestDetailsCardPresented());
    EXPECT_TRUE(m_screen->controller()->layers().stopCard);
    EXPECT_EQ(m_stopSources.departuresRequests, departuresBefore + 1) << "one fresh departures store";
}

TEST_F(StopCardSlotTest, RouteOpensThePlannerToTheStopAndFavouriteAsksAGuestToSignIn)
{
    tapStop("19843");
    ASSERT_TRUE(card());
    card()->favourite();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts.first().id, kit::LumraAlert::LumraAlertId::signIn);
    EXPECT_TRUE(m_screen->viewState().shouldContinueHandleFavouriteItem());
    EXPECT_FALSE(m_screen->viewState().editFavoutiteItemCardPresented());

    card()->route();
    settle();
    EXPECT_TRUE(m_screen->viewState().journeySearchViewPresented());
    EXPECT_FALSE(m_screen->viewState().pointOfInterestDetailsCardPresented());
    EXPECT_FALSE(card());
}

TEST_F(StopCardSlotTest, AFavouriteActionHeldForSignInOpensTheEditorWhoseSaveSendsTheWholeList)
{
    // A place saved earlier on the server.
    m_favouriteSources.stored =
        QJsonArray{QJsonObject{{"label", "Home"},
                               {"type", "home"},
                               {"address", "1 Main St"},
                               {"coordinate", QJsonObject{{"latitude", -37.8}, {"longitude", 144.9}}},
                               {"order", 1}}};
    tapStop("19843");
    ASSERT_TRUE(card());
    card()->favourite();
    EXPECT_FALSE(m_screen->favouriteEditorCardSlot()->viewState());

    // Signing in loads the favourites and resumes the held action: the editor opens for the stop.
    m_user.setUser(model::User{"uid-1", QStringLiteral("+61400000000"), {}, {}});
    m_notifications.post(QString(kit::NotificationName::signInSuccessNotification));
    settle();
    ASSERT_EQ(m_screen->favourites().favouritePlaces().size(), 1);
    EXPECT_TRUE(m_screen->viewState().editFavoutiteItemCardPresented());
    favourites::EditFavouriteViewState* editor = m_screen->favouriteEditorCardSlot()->viewState();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isPublicTransport());
    EXPECT_FALSE(editor->isEdited());

    editor->handleAddFavouriteItem();
    settle();
    ASSERT_EQ(m_favouriteSources.saved.size(), 1);
    const QJsonArray sent = m_favouriteSources.saved.first();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toObject().value("label").toString(), "Home");
    EXPECT_EQ(sent[1].toObject().value("stopId").toString(), "19843");
    EXPECT_TRUE(m_screen->favourites().isPOIFavourited("19843"));
    EXPECT_FALSE(m_screen->viewState().editFavoutiteItemCardPresented());
    EXPECT_FALSE(m_screen->favouriteEditorCardSlot()->viewState());
    EXPECT_TRUE(m_screen->viewState().pointOfInterestDetailsCardPresented());

    // Signing out empties the favourites.
    m_user.setUser(std::nullopt);
    settle();
    EXPECT_FALSE(m_screen->favourites().isPOIFavourited("19843"));
    EXPECT_TRUE(m_screen->favourites().favouritePlaces().isEmpty());
}

TEST_F(StopCardSlotTest, AFavouriteTheBackendDoesNotTakeIsKeptOnTheDeviceAndTheUserIsToldOnce)
{
    m_favouriteSources.refusing = 503;
    tapStop("19843");
    card()->favourite();
    m_user.setUser(model::User{"uid-1", QStringLiteral("+61400000000"), {}, {}});
    m_notifications.post(QString(kit::NotificationName::signInSuccessNotification));
    settle();
    favourites::EditFavouriteViewState* editor = m_screen->favouriteEditorCardSlot()->viewState();
    ASSERT_TRUE(editor);
    editor->handleAddFavouriteItem();
    settle();

    EXPECT_TRUE(m_favouriteSources.saved.isEmpty());
    EXPECT_TRUE(m_screen->favourites().isPOIFavourited("19843"));
    EXPECT_TRUE(m_defaults.contains(favourites::FavouriteManager::unsavedKey));
    // The first alert asked the guest to sign in.
    ASSERT_EQ(m_alerts.size(), 2);
    const kit::LumraAlert::Alert told = m_alerts.last();
    EXPECT_EQ(told.id, kit::LumraAlert::LumraAlertId::dashboard);
    EXPECT_EQ(told.title, kit::LocalizedString::Error::alert_generic_title());
    ASSERT_TRUE(told.primaryAction && told.primaryAction->handler);

    // The alert's retry, once the backend takes saves again.
    m_favouriteSources.refusing.reset();
    told.primaryAction->handler();
    settle();
    ASSERT_EQ(m_favouriteSources.saved.size(), 1);
    EXPECT_EQ(m_favouriteSources.saved.first().first().toObject().value("stopId").toString(), "19843");
    EXPECT_FALSE(m_defaults.contains(favourites::FavouriteManager::unsavedKey));
    EXPECT_EQ(m_alerts.size(), 2);
}

// Guidance starts through the coordinator, as the journey details card starts it.
class GuidanceSlotsTest : public MapPresentationScreenTest {
protected:
    guidance::LumraTbTNavigationController::Services guidanceMapServices() override
    {
        return guidance::LumraTbTNavigationController::Services{
            .positions = *m_locationManager.positionStream(),
            .tunables = [] { return guidance::GuidanceTunables(); },
            .applicationActive = [] { return true; },
        };
    }

    static std::shared_ptr<model::JourneyDetailItem> ride()
    {
        auto item = std::make_shared<model::JourneyDetailItem>();
        model::Direction step;
        step.instruction = QStringLiteral("Head north on Swanston Street");
        step.lat = -37.8136;
        step.lon = 144.9631;
        step.location = model::Coordinate{step.lat, step.lon, -1, -1};
        step.remaining.distanceMeters = 1200;
        step.remaining.timeInSec = 300;
        item->directions = QList<model::Direction>{step};
        // A journey without legs counts as arrived at once.
        model::JourneyTripChainLegItem leg;
        leg.id = 1;
        leg.type = model::JourneyLegType::cycle;
        item->journeyTripChain = {leg};
        item->toDestination = std::make_shared<NamedPlace>();
        item->routeId = QStringLiteral("route-1");
        return item;
    }

    std::shared_ptr<platform::ScriptedLocationSource> m_shared =
        std::make_shared<platform::ScriptedLocationSource>(
            platform::LocationAuthorizationStatus::AuthorizedAlways);
    backend::LumraLocationManager m_locationManager{m_shared};
};

TEST_F(GuidanceSlotsTest, TheGuidanceSlotHoldsTheGuidanceScreenAndTheFeedbackSlotTheRatingSheet)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    m_screen->viewState().presentTbTNavigation().send(ride());
    settle();

    ASSERT_TRUE(m_screen->viewState().turnbyTurnNavigationPresented());
    // The guidance runs on a cycling map store of its own, which holds the partner offers, as the
    // screen's map store does; the screen's map is left as it is.
    ASSERT_TRUE(m_screen->guidanceCardSlot()->store());
    const auto* guidanceMap =
        qobject_cast<map::MapStore*>(m_screen->guidanceCardSlot()->store()->mapObject());
    ASSERT_TRUE(guidanceMap);
    EXPECT_NE(guidanceMap, &m_screen->mapStore());
    EXPECT_EQ(guidanceMap->mapType(), map::MapStoreType::cycling);
    EXPECT_EQ(m_screen->mapStore().mapType(), map::MapStoreType::publicTransport);
    const auto& offers = guidanceMap->offerDiscountStore();
    ASSERT_TRUE(offers);
    EXPECT_FALSE(offers->offers().isEmpty());
    EXPECT_EQ(offers->offers(), m_screen->mapStore().offerDiscountStore()->offers());
    EXPECT_TRUE(visible("guidance-view"));
    EXPECT_TRUE(visible("guidance-banner"));
    EXPECT_EQ(m_harness->text("guidance-banner-instruction"), "Head north on Swanston Street");
    EXPECT_FALSE(m_harness->find("placeholder-guidance"));

    // Leaving guidance, as its end button does; the main edition asks no rating.
    ASSERT_TRUE(m_harness->click("guidance-end-button"));
    settle();
    EXPECT_FALSE(m_screen->viewState().turnbyTurnNavigationPresented());
    EXPECT_FALSE(visible("guidance-view"));
    EXPECT_FALSE(m_screen->viewState().endOfTripFeedbackPresented());

    // The rating sheet reads the form of the guidance that ended.
    m_screen->viewState().setEndOfTripFeedbackPresented(true);
    settle();
    EXPECT_TRUE(visible("trip-feedback"));
    EXPECT_EQ(m_screen->guidanceCardSlot()->feedbackStore(),
              m_screen->guidanceCardSlot()->store()->feedbackStore());
    EXPECT_TRUE(m_harness->find("feedback-close"));
    m_screen->controller()->actions().closeEndOfTripFeedback();
    settle();
    EXPECT_FALSE(m_screen->viewState().endOfTripFeedbackPresented());
    EXPECT_FALSE(visible("trip-feedback"));
}

} // namespace

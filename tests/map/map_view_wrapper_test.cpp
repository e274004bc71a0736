/*
 * Checks how the map wrapper turns the store's state into alerts, banners, retries and screen
 * reports, first on its bare state object and then on the QML view built around it. A failure
 * travels from a query's answer through the store to the wrapper, which raises an alert or fills
 * the banner; the action of either leads back to a new query and clears the error card through the
 * loading error subject. The fixtures share one store, one banner and recorders for alerts,
 * loading errors and opened addresses. Time is virtual, so a query's failure shows after the
 * scheduler has run.
 */
#include "backend/scoped_fatal_hook.h"
#include "handing_parking_side.h"
#include "kit/localized_string.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/network_availability.h"
#include "map/lumra_map_view_state.h"
#include "map/map_overlay_controls_view_state.h"
#include "map/map_view_representable.h"
#include "map_view_fixture.h"
#include "platform/recording_url_opener.h"
#include "shell/app_hosting_controller.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

using namespace maptest;
using map::FilterPOIType;

namespace {

// Wraps a bare status code in the error type that a failed query carries, so the cases can name
// the code alone.
backend::BackendError statusError(int status)
{
    backend::StatusCodeError error;
    error.statusCode = status;
    return backend::APIError::statusCode(error);
}

// What the map wrapper shows of a failed query: the alerts it asks for and the banner it fills.
class MapWrapperTest : public MapViewFixture {
protected:
    MapWrapperTest()
    {
        // The base constructor has already installed a list with the edition alone. This one takes
        // its place, so it repeats the edition next to the store address that the update alert's
        // button opens.
        platform::InfoList::install(
            {{QStringLiteral("APP_FLAVOUR"), QStringLiteral("lumra")},
             {QStringLiteral("APP_STORE_URL"), QStringLiteral("https://store.test/lumra")}});
        // The static content is cached, so it has to be dropped after the list changes or the old
        // values could still be read.
        kit::LumraStaticContent::resetCacheForTesting();
        m_network.set(true);
    }
    ~MapWrapperTest() override
    {
        // The view goes before the shared theme returns to light, so no loaded map follows that
        // last change.
        m_harness.reset();
        testsupport::appTheme().setAppearance(kit::Appearance::light);
    }

    // The wrapper's state as LumraMapView makes it, complete.
    map::LumraMapViewState& wrapper()
    {
        // Made on the first call and kept, so later calls in a test reach the same state. A test
        // that swaps the store resets m_state first.
        if (!m_state) {
            m_state = std::make_unique<map::LumraMapViewState>();
            m_state->setStore(&store());
            m_state->setSubjects(&m_subjects);
            m_state->setBannerViewStore(&m_banner);
            // Called last, as QML does once the initial properties are set: the state then starts
            // with its store, subjects and banner in place.
            m_state->componentComplete();
        }
        return *m_state;
    }
    // A stop or parking query of a rested region fails with the error.
    void failQuery(const backend::BackendError& error)
    {
        // The filter decides which list is used: public transport fails the latest stop query, any
        // other filter the latest parking query. That list must not be empty, so a query has to be
        // sent before this is called.
        auto& answer = store().lastFilterActive() == FilterPOIType::public_transport
                           ? *m_data.stops.last().answer
                           : *m_data.parking.last().answer;
        answer.fail(error);
        m_scheduler.runUntilIdle();
    }
    void restOn(FilterPOIType filter)
    {
        // Made before the region is set, because the parking query that the region leads to passes
        // through it. Later calls keep the same one.
        if (!m_parkingSide)
            m_parkingSide = std::make_unique<maptest::HandingParkingSide>(store(), m_data);
        // The filter is chosen ahead of the region, so the query sent at rest is of the wanted
        // kind. Resting on parking from a fresh store gives "0 stop" and "1 parking".
        store().setActiveMap(filter);
        store().setMapRegion(region(cbdLatitude, cbdLongitude));
        rest();
        m_scheduler.runUntilIdle();
    }
    QStringList queries() const
    {
        // The counts carry their kind in the text, so a failed comparison tells at once which of
        // the two queries is missing or extra.
        return {QString::number(m_data.stops.size()) + " stop",
                QString::number(m_data.parking.size()) + " parking"};
    }

    platform::RecordingUrlOpener m_opener;
    // Built over m_opener, which therefore has to be declared before it; addresses opened by the
    // alert's button are read back from there.
    testsupport::RouteUrlOpener m_routeUrls{m_opener};
    kit::NetworkAvailabilitySubject m_network;
    // Takes m_network, so it has to be declared after it.
    kit::LumraBannerStore m_banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, m_network};
    QList<kit::LumraAlert::Alert> m_alerts;
    // Declared after m_alerts, which the sink appends to. Members are destroyed in reverse order,
    // so the subscription goes before the list it writes to.
    rx::Cancellable m_alertSubscription = testsupport::appAlerts().presentAlertPublisher().publisher().sink(
        [this](const kit::LumraAlert::Alert& alert) { m_alerts.append(alert); });
    QList<std::optional<backend::BackendError>> m_loadingErrors;
    // Keeps the empty values too: a std::nullopt entry is how a retry's clearing of the error card
    // shows up in the list. It follows m_loadingErrors for the same reason of destruction order.
    rx::Cancellable m_loadingErrorSubscription = m_mapLoadingError.publisher().sink(
        [this](const std::optional<backend::BackendError>& e) { m_loadingErrors.append(e); });
    // Holds plain pointers to the store, the subjects and the banner. Standing below m_banner, and
    // in a class derived from the one with the subjects, it is destroyed before them.
    std::unique_ptr<map::LumraMapViewState> m_state;
    // The region chain's parking queries reach the data source through it.
    std::unique_ptr<maptest::HandingParkingSide> m_parkingSide;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapWrapperTest, ACancelledQueryAsksForTheUpdateAlertAnyOtherFailureShowsTheRetryBanner)
{
    const struct {
        const char* what;
        backend::BackendError error;
        bool alert;
    } cases[] = {
        {"cancelled", platform::UrlError(platform::UrlError::Cancelled), true},
        {"timed out", platform::UrlError(platform::UrlError::TimedOut), false},
        {"status 500", statusError(500), false},
        {"bad data", backend::APIError::badData(), false},
    };
    // Made ahead of the cases, so one wrapper watches all four failures and has to tell them apart
    // itself.
    wrapper();
    for (const auto& c : cases) {
        // One wrapper, one banner and one list serve the whole loop, so both traces of the
        // previous case are wiped; otherwise a banner left up by "timed out" would satisfy "status
        // 500".
        m_alerts.clear();
        m_banner.setIsShowBanner(false);
        restOn(FilterPOIType::public_transport);
        // The cases rest on the same region again and again, so a new stop query is asked for
        // outright; failQuery() then has a fresh one to fail.
        stopArea().retryFetchPointsOfInterest();
        failQuery(c.error);
        if (c.alert) {
            ASSERT_EQ(m_alerts.size(), 1) << c.what;
            const auto& alert = m_alerts[0];
            EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::mapView);
            EXPECT_EQ(alert.title, kit::LocalizedString::text("dialog_title_force_update"));
            EXPECT_EQ(alert.message, kit::LocalizedString::text("dialog_message_force_update"));
            // The action is optional, so its presence is asserted before the title is read through
            // it. The same holds for the cancel action below.
            ASSERT_TRUE(alert.primaryAction);
            EXPECT_EQ(alert.primaryAction->title, kit::LocalizedString::text("btn_store"));
            ASSERT_TRUE(alert.cancelAction) << "the update is not forced";
            EXPECT_EQ(alert.cancelAction->title, QStringLiteral("Close"));
            EXPECT_FALSE(m_banner.isShowBanner()) << c.what;
        } else {
            // The two outcomes exclude each other: a failure that fills the banner must raise no
            // alert, just as the cancelled one leaves the banner down.
            EXPECT_TRUE(m_alerts.isEmpty()) << c.what;
            EXPECT_TRUE(m_banner.isShowBanner()) << c.what;
            EXPECT_TRUE(m_banner.bannerData().buttonAction) << "the banner offers a retry: " << c.what;
            EXPECT_EQ(m_banner.type(), std::nullopt);
        }
    }

    // Every cancelled failure asks again; the none each query sends first asks for nothing.
    m_alerts.clear();
    // The same error comes twice in a row and must give 2 alerts. If equal failures were dropped
    // as repeats, the count would stop at 1.
    for (int i = 0; i < 2; ++i) {
        stopArea().retryFetchPointsOfInterest();
        failQuery(platform::UrlError(platform::UrlError::Cancelled));
    }
    EXPECT_EQ(m_alerts.size(), 2);
}

TEST_F(MapWrapperTest, AFailureFromBeforeTheMapAppearedShowsAtOnce)
{
    // No wrapper exists yet, so the failure is kept by the store alone and the banner is still
    // down after it.
    restOn(FilterPOIType::public_transport);
    failQuery(backend::APIError::badResponse());
    EXPECT_FALSE(m_banner.isShowBanner());
    // Completing the state is enough to show the kept failure: nothing is queried and the
    // scheduler does not run before the banner is checked.
    wrapper();
    EXPECT_TRUE(m_banner.isShowBanner());
}

TEST_F(MapWrapperTest, TheRetriesRunTheQueryOfTheChosenFilterAndTheBannersClearsTheErrorCard)
{
    wrapper();
    // A failed parking query is retried as a parking query, without the position and not forced.
    restOn(FilterPOIType::parking);
    ASSERT_EQ(queries(), (QStringList{"0 stop", "1 parking"}));
    failQuery(statusError(503));
    // The failure and the queries before it may have sent values of their own; emptied here, the
    // list holds just what the banner's retry sends.
    m_loadingErrors.clear();
    m_banner.handleBannerAction();
    m_scheduler.runUntilIdle();
    // The count of parking queries goes from 1 to 2 while the stops stay at 0, so the retry
    // followed the chosen filter.
    EXPECT_EQ(queries(), (QStringList{"0 stop", "2 parking"}));
    EXPECT_EQ(m_data.parking.last().radius, -1);
    ASSERT_EQ(m_loadingErrors.size(), 1);
    // The single value sent is the empty one, which takes the error card away, and the banner
    // closes along with it.
    EXPECT_EQ(m_loadingErrors[0], std::nullopt);
    EXPECT_FALSE(m_banner.isShowBanner());

    // The update alert's store button opens the store, then retries the stops.
    store().setActiveMap(FilterPOIType::public_transport);
    stopArea().retryFetchPointsOfInterest();
    failQuery(platform::UrlError(platform::UrlError::Cancelled));
    // One alert in the whole test so far: the parking failure with status 503 went to the banner
    // and raised none.
    ASSERT_EQ(m_alerts.size(), 1);
    // Changing the filter may query as well, so the count is taken here and the handler is
    // measured against it instead of a fixed number.
    const int stopQueries = int(m_data.stops.size());
    m_alerts[0].primaryAction->handler();
    EXPECT_EQ(m_opener.openedUrls(), QList<QUrl>{QUrl("https://store.test/lumra")});
    // The scheduler does not run between the tap and this check, so the handler has to send its
    // query before it returns.
    EXPECT_EQ(m_data.stops.size(), stopQueries + 1);
    m_alerts[0].cancelAction->handler();
    EXPECT_EQ(m_data.stops.size(), stopQueries + 1) << "closing does nothing";
}

TEST_F(MapWrapperTest, ARetryWithoutARegionQueriesNothingButStillClearsTheErrorCard)
{
    wrapper();
    // A failure before any region: the stay preset's query has no region, so fail one by hand.
    store().setRegionQuery(
        map::MapStore::RegionQuery::failed(backend::BackendError(backend::APIError::badResponse())));
    // The wrapper takes the failed state straight from the store, without a query behind it and
    // without a run of the scheduler.
    ASSERT_TRUE(m_banner.isShowBanner());
    m_loadingErrors.clear();
    m_banner.handleBannerAction();
    m_scheduler.runUntilIdle();
    // With no region there is nothing to query around, so both counts stay at 0, yet the loading
    // error subject still gets its one value.
    EXPECT_EQ(queries(), (QStringList{"0 stop", "0 parking"}));
    EXPECT_EQ(m_loadingErrors.size(), 1);
}

TEST_F(MapWrapperTest, TheScreenStateNamesTheBikeMapForACyclingMapOrStyle)
{
    const struct {
        map::MapStoreType type;
        bool preferCycleStyle;
        const char* state;
    } cases[] = {
        {map::MapStoreType::publicTransport, false, "lumra:map:home"},
        {map::MapStoreType::publicTransport, true, "lumra:bike_map:home"},
        {map::MapStoreType::cycling, false, "lumra:bike_map:home"},
    };
    for (const auto& c : cases) {
        // The state holds a pointer to the store that is replaced next, so it goes first;
        // wrapper() then builds a new one on the new store.
        m_state.reset();
        m_store = makeStore(c.type);
        // The style preference is enough by itself: a public transport map with it set reports
        // "lumra:bike_map:home", the same as a cycling map without it.
        m_store->setPreferCycleStyle(c.preferCycleStyle);
        m_marketing.clear();
        wrapper().viewDidAppear();
        wrapper().viewDidAppear();
        // Two appearances must give two equal entries, so a report that repeats the last one is
        // not held back.
        EXPECT_EQ(m_marketing.trackedStates(), (QStringList{c.state, c.state})) << "on every appearance";
    }
}

// The map's views reach their analytics and the position marker's source through the store they are
// handed: without it they stop the app at their first need, naming what they miss.
TEST_F(MapWrapperTest, WithoutTheirStoreTheMapsViewsStopNamingWhatTheyMiss)
{
    // While this lives, a fatal stop arrives as a FatalStop exception, which lets the test read
    // its message and carry on.
    ScopedFatalHook fatal;
    const auto stopMessage = [](const std::function<void()>& use) {
        try {
            use();
        } catch (const FatalStop& stop) {
            return QString::fromStdString(stop.what());
        }
        // An empty text means that nothing stopped, so a missing stop fails the comparison instead
        // of passing unseen.
        return QString();
    };
    // Built without setStore(), unlike the state that wrapper() makes, so the first report finds
    // no way to the analytics.
    map::LumraMapViewState wrapperAlone;
    EXPECT_EQ(stopMessage([&] { wrapperAlone.viewDidAppear(); }),
              "map::LumraMapViewState has no MapStore to reach its analytics");
    map::MapOverlayControlsViewState controlsAlone;
    EXPECT_EQ(stopMessage([&] { controlsAlone.recentre(); }),
              "map::MapOverlayControlsViewState has no MapStore to reach its analytics");
    // Both stops come before anything is recorded: neither the appearance nor the recentring
    // leaves a trace.
    EXPECT_TRUE(m_marketing.trackedStates().isEmpty());
    EXPECT_TRUE(events().isEmpty());

    // A controller handed no position source, with a store or without.
    mapkit::MapEngine engine(m_scheduler);
    // The cast gives both entries the same pointer type, which the braced list needs; a bare
    // nullptr beside a MapStore pointer would not compile.
    for (map::MapStore* store : {static_cast<map::MapStore*>(nullptr), &store()}) {
        map::MapViewController controller(engine);
        controller.setStore(store);
        // The message is the same in both rounds, so a store does not stand in for the location
        // manager that setLocationManager() would have given.
        EXPECT_EQ(stopMessage([&] { controller.locationManager(); }),
                  "map::MapViewController has no LumraLocationManager");
    }
}

// The wrapper as the map screen shows it, offscreen.
class MapWrapperViewTest : public MapWrapperTest {
protected:
    // Loads LumraMapView as the root, with the banner added to what the fixture hands over. The
    // recorded reports are not cleared, so the appearance made while loading can be checked
    // afterwards.
    bool load(bool accessibilityElementsHidden = true)
    {
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded =
            loadMapView(*m_harness, {{"accessibilityElementsHidden", accessibilityElementsHidden},
                                     {"bannerViewStore", QVariant::fromValue<QObject*>(&m_banner)}});
        return loaded;
    }
    map::MapViewController* controller() const
    {
        // Reads the root's own property, so it fits tests that went through load(); where a test
        // loads its own QML, the root is a plain Item.
        return m_harness->root()->property("controller").value<map::MapViewController*>();
    }
    mapkit::MapEngine& map() { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"))->engine(); }
    int warnings() const
    {
        // Counts whole lines equal to this text, so a change in its wording brings the count to 0.
        return int(
            m_console.lines().count("WARNING: Overriding mapView.accessibilityElementsHidden to true"));
    }
};

TEST_F(MapWrapperViewTest, MakesTheControllerOnceAndHandsItTheStoreTheSubjectsAndTheSpace)
{
    ASSERT_TRUE(load());
    // Kept to compare addresses after the updates: a view that rebuilt its controller would give
    // another pointer.
    auto* made = controller();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->store(), &store());
    EXPECT_EQ(made->selectedPointOfInterestAnnotation(), &m_stopRequests);
    EXPECT_EQ(made->selectedFavouriteItemAnnotation(), &m_favouriteRequests);
    EXPECT_EQ(made->availableTopSpace(), 594);
    EXPECT_TRUE(made->isViewLoaded());
    EXPECT_EQ(m_marketing.trackedStates(), QStringList{"lumra:map:home"}) << "reported on appearing";

    // Updates pass new values to the same controller.
    m_harness->root()->setProperty("availableTopSpace", 300);
    // The name has to match the declared property to the letter. With an unknown name
    // setProperty() merely adds a dynamic property, and the controller would see no change.
    m_harness->root()->setProperty("showMapboxLogoAndAttribition", false);
    EXPECT_EQ(controller(), made);
    EXPECT_EQ(made->availableTopSpace(), 300);
    EXPECT_FALSE(made->showMapboxLogoAndAttribition());

    // Shown again: reported again.
    auto* root = qobject_cast<QQuickItem*>(m_harness->root());
    root->setVisible(false);
    root->setVisible(true);
    // One report from loading and one from being shown again; hiding by itself adds none.
    EXPECT_EQ(m_marketing.trackedStates().size(), 2);
}

TEST_F(MapWrapperViewTest, TheMapOpensOnceLaidOutWithTheSpaceTheCardsLeave)
{
    // As the map screen lays it out: the window gives the sizes only after the component is complete.
    m_harness = std::make_unique<testsupport::QmlHarness>();
    // The space is bound to the height, not fixed. An Item starts at height 0, which gives -250,
    // and the value becomes 844 - 250 = 594 once the window sizes it, so a map opened too early
    // would use the wrong space.
    ASSERT_TRUE(m_harness->loadData(R"(
        import QtQuick
        import Lumra.Map
        Item {
            id: screen
            required property MapStore store
            required property MapViewSubjects subjects
            required property MapViewServices services
            LumraMapView {
                anchors.fill: parent
                store: screen.store
                subjects: screen.subjects
                services: screen.services
                availableTopSpace: screen.height - 250
            }
        })",
                                    {{"store", QVariant::fromValue<QObject*>(&store())},
                                     {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                                     {"services", QVariant::fromValue<QObject*>(&m_viewServices)}}))
        << m_harness->errors().toStdString();
    m_scheduler.runUntilIdle();
    const mapkit::CameraState camera = map().cameraState();
    // Each side keeps 20, and the bottom adds the part under the cards: 844 - 594 + 20 = 270.
    EXPECT_EQ(camera.padding, (mapkit::EdgeInsets{20, 20, 844 - 594 + 20, 20}));
    // The free area runs from y 20 to 844 - 270 = 574, so its middle lies at y 297, above the
    // middle of the window at 422.
    EXPECT_NEAR(map().pointFor(camera.center).y(), (20 + 844 - 270) / 2.0, 1)
        << "the edition's centre in the middle of the space above the cards";
    ASSERT_TRUE(store().mapRegion());
    // The store's region is not centred where the camera is: its latitude is the one drawn at y
    // 322, halfway across the width of 390.
    EXPECT_NEAR(store().mapRegion()->centerCoordinate.latitude, map().coordinateFor({195, 322}).latitude,
                1e-9);
}

TEST_F(MapWrapperViewTest, EachUpdateHandsTheSpaceOverAgainAndPlacesTheLogo)
{
    ASSERT_TRUE(load());
    const auto stop = maptest::stops({{"19843", "train_station", -37.8183, 144.9671}}).first();
    selectStop(stop);
    m_scheduler.runUntilIdle();
    // A single line with a single point is enough here: it is the presence of journey lines that
    // moves the logo.
    store().setPolylineRoutes(QList<map::PolylineRoute>{
        map::PolylineRoute{1, {{-37.8, 144.9}}, Qt::red, model::JourneyLegType::walk, std::nullopt}});

    // A banner change redraws the wrapper: the same space is handed over again, so the camera comes
    // back to the selected stop, and the logo moves up for the journey lines.
    map().setCamera(mapkit::CameraOptions{mapkit::LatLng{-37.80, 144.95}, {}, {}, {}, {}});
    // The banner's contents do not matter, so they are left empty; the change alone has to cause
    // the update.
    m_banner.showGenericBanner({}, {}, std::nullopt);
    m_scheduler.advance(600);
    // The camera was moved to -37.80, 144.95 by hand. An update that skipped an unchanged space of
    // 594 would leave it there.
    EXPECT_NEAR(map().cameraState().center.latitude, -37.8183, 1e-6) << "back on the selected stop";
    EXPECT_NEAR(map().cameraState().center.longitude, 144.9671, 1e-6);
    EXPECT_EQ(map().ornaments().logo.margins, QPointF(8, 140));

    // So does a redraw of the screen with the same space.
    map().setCamera(mapkit::CameraOptions{mapkit::LatLng{-37.80, 144.95}, {}, {}, {}, {}});
    // invokeMethod() returns false when the root has no such method, so a renamed redraw stops the
    // test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_harness->root(), "redraw"));
    m_scheduler.advance(600);
    EXPECT_NEAR(map().cameraState().center.latitude, -37.8183, 1e-6) << "back on the selected stop";
}

// An alert lies over the whole screen by hiding it and lifts off by showing it again: neither is the
// map screen appearing, which the analytics would count once per alert.
TEST_F(MapWrapperViewTest, AnAlertComingAndGoingOverTheMapIsNoNewAppearance)
{
    kit::LumraAlert& alerts = testsupport::appAlerts();
    shell::AppHostingController host{nullptr, alerts, testsupport::appModals()};
    m_harness = std::make_unique<testsupport::QmlHarness>();
    // The alert view is a sibling of the screen, not its child, so it can stay visible while it
    // hides what lies beneath. The map is inside the screen and therefore turns invisible with it,
    // which is the change that must not be counted.
    ASSERT_TRUE(m_harness->loadData(R"(
        import QtQuick
        import Lumra.Map
        import Lumra.Shell
        Item {
            id: root
            width: 390; height: 844
            required property MapStore store
            required property MapViewSubjects subjects
            required property MapViewServices services
            required property AppHostingController host
            Item {
                id: screen
                objectName: "screen"
                anchors.fill: parent
                LumraMapView {
                    anchors.fill: parent
                    store: root.store
                    subjects: root.subjects
                    services: root.services
                    availableTopSpace: 594
                }
            }
            AlertView {
                anchors.fill: parent
                controller: root.host
                beneath: screen
            }
        })",
                                    {{"store", QVariant::fromValue<QObject*>(&store())},
                                     {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                                     {"services", QVariant::fromValue<QObject*>(&m_viewServices)},
                                     {"host", QVariant::fromValue<QObject*>(&host)}}))
        << m_harness->errors().toStdString();
    // The scheduler runs as part of the harness's settling, so work on virtual time is done before
    // the checks.
    const auto settle = [this] { m_harness->settle([this] { m_scheduler.runUntilIdle(); }); };
    settle();
    ASSERT_EQ(m_marketing.trackedStates(), QStringList{"lumra:map:home"});

    kit::LumraAlert::Alert alert;
    alert.id = kit::LumraAlert::LumraAlertId::settings;
    alert.title = QStringLiteral("Log out?");
    // The alert's one action, with an empty handler: the tap on button 0 below closes the alert
    // and does nothing more.
    alert.cancelAction =
        kit::LumraAlert::Alert::AlertAction{"Cancel", kit::LumraAlert::ActionStyle::cancel, {}};
    alerts.presentAlertPublisher().send(alert);
    settle();
    QQuickItem* screen = m_harness->find("screen");
    ASSERT_TRUE(host.hasAlert());
    ASSERT_FALSE(screen->isVisible()) << "the alert covers the screen";
    host.tapAlertButton(host.alert().token, 0);
    settle();
    ASSERT_FALSE(host.hasAlert());
    ASSERT_TRUE(screen->isVisible());
    // The screen went invisible and came back, yet the list still holds the single report from
    // loading.
    EXPECT_EQ(m_marketing.trackedStates(), QStringList{"lumra:map:home"});

    // The screen truly hidden and shown again still counts.
    screen->setVisible(false);
    // The same change of visibility, this time with no alert up, brings the count from 1 to 2.
    screen->setVisible(true);
    EXPECT_EQ(m_marketing.trackedStates().size(), 2);
}

// The map's own drawing stays hidden from a screen reader; the map itself is read by name, with the
// markers it draws as its children.
TEST_F(MapWrapperViewTest, TheMapsAccessibilityElementsAreHiddenWithAWarningWhenTheCallerWantedThem)
{
    for (bool hidden : {true, false}) {
        // Each round counts from an empty console, so the warnings of one load do not add to the
        // next.
        m_console.clear();
        ASSERT_TRUE(load(hidden));
        // A caller who asks for hidden elements gets no warning. One who wants them shown gets one
        // while loading and a second when the space changes.
        EXPECT_EQ(warnings(), hidden ? 0 : 1) << "the first update";
        m_harness->root()->setProperty("availableTopSpace", 500);
        EXPECT_EQ(warnings(), hidden ? 0 : 2) << "every update";
        auto* representable = m_harness->root()->findChild<map::MapViewRepresentable*>();
        ASSERT_TRUE(representable);
        // True in both rounds: the caller's wish changes the warning, not the outcome.
        EXPECT_TRUE(representable->mapAccessibilityElementsHidden());
        QQuickItem* mapItem = m_harness->find("map-view");
        // Accessible is an attached property, so its name is resolved through the imports of the
        // item's own QML context.
        const QQmlProperty name(mapItem, QStringLiteral("Accessible.name"), qmlContext(mapItem));
        EXPECT_EQ(name.read().toString(), "Map");
    }
}

// The view in the map's place while the map-error card is up.
TEST_F(MapWrapperViewTest, TheLoadingErrorViewExplainsAndRetries)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        // Set before the harness is built, so the view takes its colours from the right appearance
        // from the start.
        testsupport::appTheme().setAppearance(appearance);
        m_harness = std::make_unique<testsupport::QmlHarness>();
        // The view needs no store or services. The root counts the calls of its own closure, so
        // the test can read the result of the click from it.
        ASSERT_TRUE(m_harness->loadData(R"(
            import QtQuick
            import Lumra.Map
            MapLoadingErrorView {
                property int retries: 0
                retryClosure: function() { retries += 1 }
            }
        )")) << m_harness->errors().toStdString();
        EXPECT_EQ(m_harness->text("map-loading-error-message"),
                  kit::LocalizedString::text("error_map_loading"));
        EXPECT_EQ(m_harness->text("map-loading-error-retry-title"), QStringLiteral("Try Again"));
        QQuickItem* content = m_harness->find("map-loading-error-content");
        // A fifth of the height is 168.8; the tolerance of 0.5 also accepts a position rounded to
        // 169.
        EXPECT_NEAR(content->y(), 844 * 0.2, 0.5);
        EXPECT_EQ(content->x(), 28);
        // A margin of 28 on both sides takes 56 from the width, which leaves 334.
        EXPECT_EQ(content->width(), 390 - 56);
        ASSERT_TRUE(m_harness->click("map-loading-error-retry"));
        EXPECT_EQ(m_harness->root()->property("retries").toInt(), 1);
        EXPECT_FALSE(m_harness
                         ->saveScreenshot(appearance == kit::Appearance::dark ? "map-loading-error-dark"
                                                                              : "map-loading-error-light")
                         .isEmpty());
    }
}

} // namespace

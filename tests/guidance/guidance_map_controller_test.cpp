/*
 * Runs the guidance navigation controller against a map engine, a scripted location source and the
 * fixture's store, and reads the results back from the map style, the store and the alerts. A test
 * that draws makes the controller first, then loads a style, and only then looks up layers and
 * sources. Progress is fed in by hand: the store holds a flat list of route points, a user
 * coordinate goes to the controller's engine, and the passed index and travelled points come back
 * through the store. Loads, camera changes and delays take effect when the test runs or advances
 * the shared scheduler.
 */
#include "backend/lumra_location_manager.h"
#include "guidance/guidance_geometry.h"
#include "guidance/turn_by_turn_navigation_controller.h"
#include "guidance_fixture.h"
#include "kit/ui/lumra_alert.h"
#include "mapkit/map_engine.h"
#include "platform/qt_location_source.h"
#include "platform/recording_url_opener.h"
#include "platform/refusing_position_source.h"
#include "platform/scripted_location_source.h"
#include "shell/application_notifications.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace guidance_test;

namespace {

// A style with street names, as the bundled ones have, and one without.
const QByteArray styleWithLabels = R"({"version": 8, "name": "labels", "sources": {}, "layers": [
    {"id": "background", "type": "background", "paint": {"background-color": "#ffffff"}},
    {"id": "road-label-major", "type": "background", "paint": {"background-color": "#ffffff"}}]})";
// Has no street name layer that a route could be put under, so an added line is expected to be the
// last layer.
const QByteArray plainStyle = R"({"version": 8, "name": "plain", "sources": {}, "layers": [
    {"id": "background", "type": "background", "paint": {"background-color": "#ffffff"}}]})";

// Two routes built from the same values share a reuse identifier, which lets a test rebuild a
// route to find its layer. The points count too: routes that differ in nothing else are expected
// to have separate layers.
map::PolylineRoute line(qint64 id, model::JourneyLegType type, QList<mapkit::LatLng> points,
                        QColor colour = QColor("#FF0000"))
{
    return map::PolylineRoute{id, std::move(points), colour, type, std::nullopt};
}

mapkit::LatLng north(double meters)
{
    const auto l = at(meters);
    return mapkit::LatLng{l.latitude, l.longitude};
}

// With no east offset this is the same place as north() for the same metres, in the type the store
// and the engine take, so latitudes of the two can be compared directly.
model::Coordinate coordinateAt(double northMeters, double eastMeters = 0)
{
    const auto l = at(northMeters, eastMeters);
    return model::Coordinate{l.latitude, l.longitude, -1, -1};
}

// The brackets make a valid JSON document out of whatever value is passed, and the value is then
// taken out again. Malformed text gives an undefined value here and shows up only as a failed
// comparison.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// Holds everything the controller is wired to. Member order matters: the location manager is built
// from the shared source, the alerts from the opener, and the subscription from the alerts.
class GuidanceMapControllerTest : public GuidanceFixture {
protected:
    GuidanceMapControllerTest() { start(journey(straightRide())); }
    // Drops the controller while the map, the alerts and the store it was given raw pointers to
    // still exist, whatever the order of the members.
    ~GuidanceMapControllerTest() override { controller.reset(); }

    void makeController() { makeController(locationManager); }
    // Takes another location manager for a test that needs access to be refused. On a second call
    // the new controller is constructed before the old one is destroyed, so for a moment both
    // exist.
    void makeController(backend::LumraLocationManager& location)
    {
        // The tunables go in as a callback on the fixture, so a test can change a threshold after
        // the controller is made and have it count at the next position.
        controller = std::make_unique<guidance::LumraTbTNavigationController>(
            guidance::LumraTbTNavigationController::Services{
                .positions = *location.positionStream(),
                .tunables = [this] { return tunables; },
                .applicationActive = [] { return true; },
                .notifications = &center,
                .alerts = &alerts,
                .urlOpener = &opener,
            });
        controller->setStore(store.get());
        controller->setMapView(&mapView);
    }
    // Returns only when the scheduler has nothing left to run, so what the controller draws in
    // answer to the load can be checked straight away.
    void loadStyle(const QByteArray& style)
    {
        mapView.loadStyleJson(style);
        scheduler.runUntilIdle();
    }
    mapkit::Style& style() { return mapView.style(); }
    // Gives -1 for a layer that is not on the style, so a test that one layer lies below another
    // also has to check that the lower one exists.
    int indexOf(const QString& id) { return int(style().layerIds().indexOf(id)); }

    // Starts with full access, the state in which guidance neither shows an alert nor asks for
    // permission.
    std::shared_ptr<platform::ScriptedLocationSource> shared =
        std::make_shared<platform::ScriptedLocationSource>(
            platform::LocationAuthorizationStatus::AuthorizedAlways);
    backend::LumraLocationManager locationManager{shared};
    mapkit::MapEngine mapView{scheduler};
    platform::RecordingUrlOpener opener{{"app-settings"}};
    kit::LumraAlert alerts{opener};
    QList<kit::LumraAlert::Alert> shownAlerts;
    // Declared after the list its callback appends to, so it is destroyed before that list.
    rx::Cancellable alertSubscription = alerts.presentAlertPublisher().publisher().sink(
        [this](const kit::LumraAlert::Alert& alert) { shownAlerts.append(alert); });
    std::unique_ptr<guidance::LumraTbTNavigationController> controller;
};

TEST_F(GuidanceMapControllerTest, DrawsEveryListedLineOnceUnderTheStreetNamesReplacingOneAlreadyDrawn)
{
    makeController();
    loadStyle(styleWithLabels);
    const auto first = line(1, model::JourneyLegType::walk, {north(0), north(100)});
    const auto second = line(2, model::JourneyLegType::cycle, {north(100), north(300)}, QColor("#00FF00"));
    // A route without points must leave neither a source nor a layer behind, and must not stop the
    // others in the same call.
    const auto empty = line(3, model::JourneyLegType::bus, {});
    controller->addPolylineRoutes({first});

    // The first line is on the style already: it is drawn afresh and the lines after it are drawn too.
    controller->addPolylineRoutes({first, second, empty});

    const QStringList ids = style().layerIds();
    // Counting, and not just looking for the identifier, catches a line that was added a second
    // time. It also proves the layer is there, which the index comparisons below depend on.
    EXPECT_EQ(ids.count(first.reuseIdentifier()), 1);
    EXPECT_EQ(ids.count(second.reuseIdentifier()), 1);
    EXPECT_FALSE(style().sourceExists(empty.reuseIdentifier()));
    EXPECT_FALSE(style().layerExists(empty.reuseIdentifier()));
    EXPECT_LT(indexOf(first.reuseIdentifier()), indexOf("road-label-major"));
    EXPECT_LT(indexOf(second.reuseIdentifier()), indexOf("road-label-major"));
}

TEST_F(GuidanceMapControllerTest, StylesEachLegTypeWithItsWidthAndDash)
{
    makeController();
    loadStyle(plainStyle);
    struct Case {
        model::JourneyLegType type;
        map::MapStoreType mapType;
        const char* width;
        bool dashed;
    };
    // The cycle leg comes twice because its width follows the map type: a constant 8 on the
    // cycling map, but 6 to 18 between zoom 14 and 18 on the public transport map, so 12 at zoom
    // 16. The train leg has that wider range on the cycling map as well. Of these legs only the
    // walk is dashed.
    const Case cases[] = {
        {model::JourneyLegType::walk, map::MapStoreType::cycling,
         R"(["interpolate", ["linear"], ["zoom"], 14, 3, 18, 6])", true},
        {model::JourneyLegType::cycle, map::MapStoreType::cycling,
         R"(["interpolate", ["linear"], ["zoom"], 5, 8, 18, 8])", false},
        {model::JourneyLegType::cycle, map::MapStoreType::publicTransport,
         R"(["interpolate", ["linear"], ["zoom"], 14, 6, 18, 18])", false},
        {model::JourneyLegType::train, map::MapStoreType::cycling,
         R"(["interpolate", ["linear"], ["zoom"], 14, 6, 18, 18])", false},
    };
    qint64 id = 10;
    for (const Case& c : cases) {
        // Set before the line is added, because the width expected of the new layer depends on it.
        mapStore().setMapType(c.mapType);
        // A fresh id for each case leaves the earlier lines on the style, so being the last layer
        // means lying above them as well.
        const auto route = line(++id, c.type, {north(0), north(50)});
        controller->addPolylineRoutes({route});
        const QString layer = route.reuseIdentifier();
        EXPECT_EQ(style().layerProperty(layer, "line-width"), json(c.width)) << int(c.type);
        EXPECT_EQ(style().layerProperty(layer, "line-dasharray").has_value(), c.dashed) << int(c.type);
        // Lines go on top in a style without street names.
        EXPECT_EQ(style().layerIds().last(), layer);
    }
    // The id is raised before use, so the walk case was drawn as 11. Dash lengths are multiples of
    // the line width: at zoom 18, where the line is 6 wide, [3, 2.5] gives dashes of 18 and gaps
    // of 15.
    EXPECT_EQ(
        style().layerProperty(line(11, model::JourneyLegType::walk, {north(0), north(50)}).reuseIdentifier(),
                              "line-dasharray"),
        json("[3, 2.5]"));
}

TEST_F(GuidanceMapControllerTest, AReplacedRouteLosesItsLinesButKeepsItsSources)
{
    makeController();
    loadStyle(plainStyle);
    const auto old = line(1, model::JourneyLegType::cycle, {north(0), north(300)});
    controller->addPolylineRoutes({old});
    // The routes to take down are handed over through the store, so this list has to be filled
    // before the route is marked invalid.
    store->setDeprecatedPolineRoutes({old});

    controller->markRouteAsInvalid();

    EXPECT_FALSE(style().layerExists(old.reuseIdentifier()));
    EXPECT_TRUE(style().sourceExists(old.reuseIdentifier()));
}

// Progress along a straight line north with a point every 100 m.
class ProgressTest : public GuidanceMapControllerTest {
protected:
    // The points are 100 m apart, so an index in the flat list is also the distance in hundreds of
    // metres: passed point 2 lies at 200 m. The passed index counts in this list, not in the list
    // of instructions.
    ProgressTest()
    {
        makeController();
        loadStyle(plainStyle);
        store->setPolyLineRoutePointFlat({north(0), north(100), north(200), north(300), north(400)});
    }
    int reroutes() const { return store->rerouteRequests().value(); }
};

TEST_F(ProgressTest, SearchesForwardToTheNearestSegmentAndRebuildsTheTravelledLineFromTheStart)
{
    // Leftovers from behind the start, which must not survive the rebuild.
    store->setPassedLocation({coordinateAt(-500), coordinateAt(-400)});

    // The user is 5 m beside the segment from 200 m to 300 m, so the passed index jumps from 0 to
    // that segment's start, 2, in one call.
    controller->engine().updatePassedOutPolyline(coordinateAt(250, 5));

    EXPECT_EQ(store->flatPassedPoint(), 2);
    const auto passed = store->passedLocation();
    // Points 0, 1 and 2 of the route and then the user's place snapped to the line. The snapped
    // point is calculated, so it gets the looser tolerance of 1e-6 degrees, about 0.1 m.
    ASSERT_EQ(passed.size(), 4);
    EXPECT_NEAR(passed[0].latitude, north(0).latitude, 1e-9);
    EXPECT_NEAR(passed[2].latitude, north(200).latitude, 1e-9);
    EXPECT_NEAR(passed[3].latitude, north(250).latitude, 1e-6);
    EXPECT_EQ(reroutes(), 0);
}

TEST_F(ProgressTest, OnTheSecondToLastPointNothingMovesHoweverFarTheUserIs)
{
    // With five points, index 3 is the second to last.
    store->setFlatPassedPoint(3);
    store->setPassedLocation({coordinateAt(300)});

    // The user is 900 m off the line, and still neither the index moves nor a reroute is asked
    // for. The travelled list grows by one entry, whose latitude is that of point 3 and not the
    // user's 350 m.
    controller->engine().updatePassedOutPolyline(coordinateAt(350, 900));

    EXPECT_EQ(store->flatPassedPoint(), 3);
    EXPECT_EQ(reroutes(), 0);
    ASSERT_EQ(store->passedLocation().size(), 2);
    EXPECT_NEAR(store->passedLocation().last().latitude, north(300).latitude, 1e-9);
}

TEST_F(ProgressTest, RaisesARerouteOnlyPastTheDeviationAndNeverForPublicTransport)
{
    // About 40 m from the first segment. The next segment is nearest at its start, about 64 m
    // away, so the first one is chosen.
    const auto user = coordinateAt(50, 40);
    // Measured with guidance's own geometry, so that the first case can set the threshold to
    // exactly the user's distance. Being at the threshold must not raise a reroute; being 0.1 m
    // past it must.
    const double d =
        guidance::GuidanceGeometry::snapToRoad(user, coordinateAt(0), coordinateAt(100)).shortestDistance;
    struct Case {
        double threshold;
        model::JourneyTransportType transport;
        int raised;
    };
    const Case cases[] = {
        {d, model::JourneyTransportType::cycle, 0},
        {d - 0.1, model::JourneyTransportType::cycle, 1},
        {d - 0.1, model::JourneyTransportType::publicTransport, 0},
    };
    for (const Case& c : cases) {
        tunables.reroutingDeviationMeters = c.threshold;
        auto item = journey(straightRide(), c.transport);
        store->setJourneyDetailItem(item);
        // The second case leaves a request standing and the third expects 0, so the count has to
        // be cleared between cases.
        store->rerouteEnded();
        // Puts the search back at the first segment, so each case starts from the same progress.
        store->setFlatPassedPoint(0);
        controller->engine().updatePassedOutPolyline(user);
        EXPECT_EQ(reroutes(), c.raised) << c.threshold;
    }
}

TEST_F(ProgressTest, TheTravelledLineIsDrawnOnTopWithoutAMarkerAndComesBackWhenItsLayerIsMissing)
{
    // The map has not been configured through the controller here, so there is no position marker
    // and the line goes on top.
    controller->engine().drawPassedOutPolyline(coordinateAt(50));
    ASSERT_TRUE(style().layerExists("traveled-route"));
    EXPECT_EQ(style().layerIds().last(), "traveled-route");

    // An earlier add failed: the source is there but the line is not.
    ASSERT_TRUE(style().removeLayer("traveled-route").ok());
    controller->engine().drawPassedOutPolyline(coordinateAt(150));

    EXPECT_TRUE(style().layerExists("traveled-route"));
    ASSERT_NE(style().source("traveled-route"), nullptr);
    const auto& features = style().source("traveled-route")->features();
    // One feature with one part holding the points at 0 m and 100 m and the user's place at 150 m.
    // The source that was left behind must be brought up to date, not just given its layer back.
    ASSERT_EQ(features.size(), 1u);
    ASSERT_EQ(features.front().geometry.parts.size(), 1u);
    EXPECT_EQ(features.front().geometry.parts[0].size(), 3u);
}

TEST_F(ProgressTest, TheTravelledLineLiesJustUnderTheMapsPositionMarker)
{
    controller->mapView(); // the marker comes with the configured map
    loadStyle(plainStyle);
    ASSERT_TRUE(style().layerExists(mapkit::MapEngine::kPuckLayerId));

    controller->engine().drawPassedOutPolyline(coordinateAt(50));

    // Neighbouring indices, so no other layer can slip in between the line and the marker.
    EXPECT_EQ(indexOf("traveled-route") + 1, indexOf(mapkit::MapEngine::kPuckLayerId));
}

TEST_F(ProgressTest, NothingMovesOrIsDrawnWhileReroutingOrFinished)
{
    for (int flag = 0; flag < 3; ++flag) {
        // Each pass sets exactly one of the three flags and clears the other two, so each has to
        // be enough on its own. Without them a user at 250 m would move the index to 2.
        store->setIsReroute(flag == 0);
        store->setIsRerouting(flag == 1);
        store->setIsFinished(flag == 2);
        controller->engine().drawPassedOutPolyline(coordinateAt(250));
        EXPECT_EQ(store->flatPassedPoint(), 0) << flag;
        EXPECT_FALSE(style().sourceExists("traveled-route")) << flag;
    }
}

TEST_F(GuidanceMapControllerTest, TheWrapperTakesOverOnlyARouteAdoptedByAReroute)
{
    makeController();
    loadStyle(plainStyle);
    const auto old = line(1, model::JourneyLegType::cycle, {north(0), north(300)});
    // Same id, type and colour as the old line but other points, so the two have different layers
    // and can be told apart below.
    const auto fresh = line(1, model::JourneyLegType::cycle, {north(10), north(500)});
    controller->addPolylineRoutes({old});
    store->setFlatPassedPoint(2);
    store->setPoylineRoutes(QList<map::PolylineRoute>{fresh});

    // The store already holds the new route, but without the reroute flag the update must neither
    // draw it nor touch the progress.
    controller->updateFromWrapper(store.get(), arrived);
    EXPECT_FALSE(style().layerExists(fresh.reuseIdentifier()));
    EXPECT_EQ(store->flatPassedPoint(), 2);

    // The list says which lines to take off, and the flag says that the store's route was adopted
    // by a reroute.
    store->setDeprecatedPolineRoutes({old});
    store->setIsReroute(true);
    controller->updateFromWrapper(store.get(), arrived);

    EXPECT_FALSE(style().layerExists(old.reuseIdentifier()));
    EXPECT_TRUE(style().layerExists(fresh.reuseIdentifier()));
    // The flag is used up by the takeover, while the need for a further update stays noted. The
    // passed index returns to 0 because 2 counted points of the old route.
    EXPECT_FALSE(store->isReroute());
    EXPECT_TRUE(store->isNeedUpdateAfterRerouting());
    EXPECT_EQ(store->flatPassedPoint(), 0);
}

TEST_F(GuidanceMapControllerTest, FollowingThePositionStreamStopsWhenGuidanceGoesAndTheSharedHeadingRunsOn)
{
    const auto& stream = *locationManager.positionStream();
    makeController();
    controller->viewDidLoad();
    loadStyle(plainStyle);
    ASSERT_TRUE(controller->isFollowingPositions());
    ASSERT_TRUE(controller->isLocationConsumer());
    ASSERT_EQ(stream.fixes().subscriberCount(), 1u);
    ASSERT_TRUE(shared->isUpdatingHeading());
    // Guidance is not the only subscriber to the position, so the test compares with this count
    // and expects exactly one fewer. The fixes have guidance as their one subscriber and must drop
    // to zero.
    const auto following = stream.position().subscriberCount();

    // Destroying the controller is the only stop there is here, so it has to end its subscriptions
    // itself.
    controller.reset();

    // The map's marker, which outlives guidance here, still follows.
    EXPECT_EQ(stream.position().subscriberCount(), following - 1);
    EXPECT_EQ(stream.fixes().subscriberCount(), 0u);
    EXPECT_TRUE(shared->isUpdatingHeading());
}

TEST_F(GuidanceMapControllerTest, EachMapLoadDrawsTheLinesTheDestinationAndTheArrowUnlessGuidanceIsOver)
{
    makeController();
    // Comes before the style load, so that the controller is already listening when the load
    // finishes.
    controller->viewDidLoad();
    loadStyle(plainStyle);

    ASSERT_TRUE(style().layerExists("current-location-custom"));
    // No position yet: the arrow has no location.
    EXPECT_FALSE(style().layerProperty("current-location-custom", "location").has_value());
    for (const auto& route : *store->poylineRoutes())
        EXPECT_TRUE(style().layerExists(route.reuseIdentifier()));
    ASSERT_NE(mapView.annotationManager("Journey-route"), nullptr);
    EXPECT_EQ(mapView.annotationManager("Journey-route")->annotations().size(), 1);
    EXPECT_FALSE(store->isRerouting());

    // The same load that gave the arrow above must leave the style without one once guidance is
    // over.
    store->setIsFinished(true);
    loadStyle(plainStyle);
    EXPECT_FALSE(style().layerExists("current-location-custom"));
}

// The app's return to the foreground is the root's notice, not any activation: a window that was only
// inactive has not been away.
TEST_F(GuidanceMapControllerTest, AReturnToTheForegroundCatchesUpTwoSecondsAfterTheRootSaysSo)
{
    makeController();
    controller->viewDidLoad();
    loadStyle(plainStyle);
    ASSERT_TRUE(style().layerExists("current-location-custom"));
    // Setting the flag does not itself remove the arrow, so the arrow's presence tells whether the
    // catch-up has run.
    store->setIsFinished(true);

    center.post(shell::ApplicationNotification::didBecomeActive);
    // Longer than the two second delay, so a catch-up wrongly started by the activation would have
    // run by now.
    scheduler.advance(5s);
    EXPECT_TRUE(style().layerExists("current-location-custom"));

    center.post(shell::ApplicationNotification::willEnterForeground);
    // The scheduler's time moves only when told to, so the delay can be checked to the
    // millisecond: still waiting at 1999 ms, done at 2000 ms.
    scheduler.advance(1999ms);
    EXPECT_TRUE(style().layerExists("current-location-custom"));
    scheduler.advance(1ms);
    // Guidance ended while away: the arrival shows and the arrow goes.
    EXPECT_FALSE(style().layerExists("current-location-custom"));
}

TEST_F(GuidanceMapControllerTest, TheMapCountsAsNorthUpToOneDegreeEitherWayAsTheMainMapDoes)
{
    makeController();
    controller->viewDidLoad();
    loadStyle(plainStyle);
    // The limit is inclusive and works across the wrap at 360: 359.0 is one degree away and counts
    // as north, 358.9 is 1.1 degrees away and does not. Negative bearings are measured in the same
    // way.
    for (const auto& [bearing, onNorth] : {std::pair{1.0, true},
                                           {1.1, false},
                                           {359.0, true},
                                           {0.0, true},
                                           {-0.5, true},
                                           {358.9, false},
                                           {-1.1, false}}) {
        mapkit::CameraOptions camera;
        camera.bearing = bearing;
        mapView.setCamera(camera);
        scheduler.runUntilIdle();
        EXPECT_EQ(mapStore().isMapOnNorth(), onNorth) << bearing;
    }
}

TEST_F(GuidanceMapControllerTest, TheMapOpensOnTheFirstInstructionOrOnTheCityWithoutOne)
{
    makeController();
    store->setPassedPoint(2);
    // Asking for the map also sets it up: the passed instruction goes back from 2 to 0 and the
    // camera moves to the first instruction.
    controller->mapView();
    EXPECT_EQ(store->passedPoint(), 0);
    EXPECT_NEAR(mapView.cameraState().center.latitude, straightRide().first().lat, 1e-9);

    // A journey without instructions leaves nothing to centre on, so a new controller has to fall
    // back to the fixed city coordinates.
    start(journey({}));
    makeController();
    controller->mapView();
    EXPECT_NEAR(mapView.cameraState().center.latitude, -37.8188, 1e-9);
    EXPECT_NEAR(mapView.cameraState().center.longitude, 144.95397, 1e-9);
}

} // namespace

TEST_F(GuidanceMapControllerTest, ASourceThatRefusesAccessAsksForItInTheSettingsAndCancelLeavesItSo)
{
    auto refusing = std::make_unique<platform::RefusingPositionSource>();
    // Taken before the pointer is moved away. The object itself stays where it is, now owned by
    // the location source, so the test can go on steering it.
    platform::RefusingPositionSource& positions = *refusing;
    backend::LumraLocationManager refused{std::make_shared<platform::QtLocationSource>(std::move(refusing))};
    scheduler.runUntilIdle(); // the source has refused the updates its manager started
    makeController(refused);
    controller->viewDidLoad();
    scheduler.runUntilIdle();

    ASSERT_EQ(shownAlerts.size(), 1);
    const kit::LumraAlert::Alert alert = shownAlerts[0];
    EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::mapView);
    EXPECT_EQ(alert.title, QStringLiteral("Allow location access in Settings to see what's around you."));
    EXPECT_EQ(alert.message, std::optional<QString>(QString()));
    // The slots do not match the titles: the primary action is Cancel and opens nothing, while the
    // action in the cancel slot is Settings and opens the settings URL. Code that calls a handler
    // has to go by the slot.
    ASSERT_TRUE(alert.primaryAction && alert.cancelAction);
    EXPECT_EQ(alert.primaryAction->title, QStringLiteral("Cancel"));
    EXPECT_EQ(alert.cancelAction->title, QStringLiteral("Settings"));
    EXPECT_EQ(alert.cancelAction->style, std::optional(kit::LumraAlert::ActionStyle::cancel));

    alert.primaryAction->handler();
    EXPECT_TRUE(opener.openedUrls().isEmpty());
    alert.cancelAction->handler();
    EXPECT_EQ(opener.openedUrls(), QList{QUrl(QStringLiteral("app-settings:"))});

    // Access given back, then refused again while guidance runs: asked once more.
    positions.grant(QGeoPositionInfo(QGeoCoordinate(startLat, startLon),
                                     QDateTime(QDate(2024, 5, 15), QTime(10, 15), Qt::UTC)));
    scheduler.runUntilIdle();
    // Getting access back is no reason to ask, so the count must stay at one until the next
    // refusal.
    EXPECT_EQ(shownAlerts.size(), 1);
    positions.requestUpdate();
    scheduler.runUntilIdle();
    EXPECT_EQ(shownAlerts.size(), 2);

    // The settings button holds the guidance map weakly.
    controller.reset();
    // The alert's handler is called after the controller is gone. It must do nothing, so the one
    // URL opened earlier remains the only one.
    shownAlerts[1].cancelAction->handler();
    EXPECT_EQ(opener.openedUrls().size(), 1);
}

TEST_F(GuidanceMapControllerTest, AtTheStartGuidanceAsksForAlwaysAccessOrForTheSettingsWhenAccessFallsShort)
{
    using Status = platform::LocationAuthorizationStatus;
    struct Case {
        Status status;
        bool alert;
        bool asksForAlways;
    };
    // Only access while in use and denied access lead to the alert. An undecided status leads to
    // the system request instead, and a restricted one to neither, just like full access.
    for (const Case& c :
         {Case{Status::AuthorizedAlways, false, false}, Case{Status::NotDetermined, false, true},
          Case{Status::AuthorizedWhenInUse, true, false}, Case{Status::Denied, true, false},
          Case{Status::Restricted, false, false}}) {
        SCOPED_TRACE(int(c.status));
        shared->setAuthorizationStatus(c.status);
        scheduler.runUntilIdle();
        shownAlerts.clear();
        // The source is shared by all passes and keeps its record of calls. Clearing after the
        // status change has settled leaves only what the new controller causes.
        shared->clearCalls();
        makeController();
        controller->viewDidLoad();
        scheduler.runUntilIdle();
        EXPECT_EQ(shownAlerts.size(), c.alert ? 1 : 0);
        EXPECT_EQ(shared->calls().contains({QStringLiteral("requestAlwaysAuthorization"), {}}),
                  c.asksForAlways);
        // Gone before the next pass changes the status, so that change cannot reach a controller
        // from an earlier case.
        controller.reset();
    }
}

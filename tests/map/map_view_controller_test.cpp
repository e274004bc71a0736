/*
 * Tests a map view controller by running it against a map engine and a store, and checking the
 * camera, style, ornaments, regions and log lines that come out. Work the controller puts off runs
 * on a scheduler that the tests step by hand: one turn for the order within a map load, until idle
 * for queued work, 600 more for a camera move to end. The store carries selections, filters and
 * routes in and the visible region and north flag out. A component that records its calls shows
 * when the controller reaches its components and how many subscriptions it holds by then. Many
 * checks rest on timing, so the scheduler calls between an action and its check matter as much as
 * the action.
 */
#include "map/map_gesture_handler.h"
#include "map/map_view_extensions.h"
#include "map/stop_layers.h"
#include "map_view_fixture.h"
#include "platform/geodesic.h"
#include "platform/notification_center.h"
#include "shell/application_notifications.h"

#include <gmock/gmock.h>

using namespace maptest;
using Step = map::MapLayerComponent::SetUpStep;
using LoadedStep = map::MapLayerComponent::MapLoadedStep;
using ::testing::ElementsAre;

namespace {

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a set-up step is added. The texts are compared word for word in the order test, so changing one
// means changing both.
QString name(Step step)
{
    switch (step) {
    case Step::appEnterForeground:
        return QStringLiteral("appEnterForeground");
    case Step::stopMarkers:
        return QStringLiteral("stopMarkers");
    case Step::parkingSelection:
        return QStringLiteral("parkingSelection");
    case Step::parkingMarkers:
        return QStringLiteral("parkingMarkers");
    case Step::selectedStop:
        return QStringLiteral("selectedStop");
    case Step::journeysAndPins:
        return QStringLiteral("journeysAndPins");
    case Step::reposition:
        return QStringLiteral("reposition");
    case Step::nearestParking:
        return QStringLiteral("nearestParking");
    }
    // Reached only by a value that is none of the enumerators; the log entry then has an empty
    // step name and the comparison fails.
    return {};
}

QString name(LoadedStep step)
{
    switch (step) {
    case LoadedStep::markerImages:
        return QStringLiteral("markerImages");
    case LoadedStep::journeyLines:
        return QStringLiteral("journeyLines");
    case LoadedStep::parking:
        return QStringLiteral("parking");
    }
    return {};
}

// Writes each step it is called at into a shared log, with the number of subscriptions the
// controller holds at that moment, and keeps one subscription of its own per set-up step.
class RecordingComponent final : public map::MapLayerComponent {
public:
    // The log is held by reference, so it has to exist whenever a step reaches the component.
    // Destroying the component does not touch it, which lets a test's local log end before the
    // controller does.
    RecordingComponent(QString tag, QStringList& log)
        : m_tag(std::move(tag))
        , m_log(log)
    {
    }
    // The count is logged before the component adds its own subscription, so each entry shows what
    // was held on arrival. The next component in the same step then sees one more.
    void setUp(map::MapDrawingHost&, Step step, rx::CancellableSet& cancellables) override
    {
        m_log.append(m_tag + QLatin1Char(' ') + name(step) + QLatin1Char(' ') +
                     QString::number(cancellables.size()));
        // The callback holds its own copy of the shared counter, so it can still count down while
        // the controller and its components are being destroyed.
        cancellables.insert(rx::Cancellable([alive = m_alive] { --*alive; }));
        ++*m_alive;
    }
    void mapDidLoad(map::MapDrawingHost& host, LoadedStep step) override
    {
        // Its host is the controller under test.
        const auto& controller = static_cast<const map::MapViewController&>(host);
        // Tells the first load from later ones: the region-changing flag is still set while the
        // first load's steps run, and is already clear when a style reload repeats them.
        m_log.append(
            m_tag + QLatin1Char(' ') + name(step) +
            (controller.isRegionChanging() ? QStringLiteral(" loading") : QStringLiteral(" loaded")));
    }
    // Shared so that a test can copy the pointer before handing the component over, and read the
    // number of live subscriptions after the component is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

private:
    QString m_tag;
    QStringList& m_log;
};

class MapViewControllerTest : public MapViewFixture {};

// Reads the controller's own subscriptions from gaps in the count. After the first step it holds 1
// + 2 = 3, so arriving at 4 in stopMarkers means it added one itself. After journeysAndPins it
// holds 15, so arriving at 18 in reposition means it added three.
TEST_F(MapViewControllerTest, SetsUpEveryComponentInTheControllersOrderBetweenItsOwnSubscriptions)
{
    QStringList log;
    auto& c = makeController();
    auto parking = std::make_unique<RecordingComponent>(QStringLiteral("parking"), log);
    auto journeys = std::make_unique<RecordingComponent>(QStringLiteral("journeys"), log);
    // Has to be taken before the move below, which leaves the local pointer empty.
    const auto alive = parking->m_alive;
    c.addComponent(std::move(parking));
    c.addComponent(std::move(journeys));
    c.viewDidLoad();

    // The count is how many subscriptions the controller holds when the step reaches the component:
    // its own foreground one, then the stop list, then the selected stop, then its three reposition ones (the
    // last moves the logo with the filter) (each component adds one per step on top).
    EXPECT_THAT(log,
                ElementsAre("parking appEnterForeground 1", "journeys appEnterForeground 2",
                            "parking stopMarkers 4", "journeys stopMarkers 5", "parking parkingSelection 6",
                            "journeys parkingSelection 7", "parking parkingMarkers 8",
                            "journeys parkingMarkers 9", "parking selectedStop 11",
                            "journeys selectedStop 12", "parking journeysAndPins 13",
                            "journeys journeysAndPins 14", "parking reposition 18", "journeys reposition 19",
                            "parking nearestParking 20", "journeys nearestParking 21"));
    // The counter belongs to the parking component alone: eight set-up steps with one subscription
    // each. The journeys component counts in its own.
    EXPECT_EQ(*alive, 8);
    m_controller.reset();
    EXPECT_EQ(*alive, 0) << "the subscriptions end with the controller";
}

TEST_F(MapViewControllerTest,
       EachMapLoadRegistersTheImagesThenDrawsJourneyLinesThenParkingUnderTheParkingFilter)
{
    QStringList log;
    auto& c = makeController();
    c.addComponent(std::make_unique<RecordingComponent>(QStringLiteral("layers"), log));
    // Stands in for registering images with the style: it logs the name and reports success, so
    // the images take their place in the same log as the errors, regions and component steps.
    c.stopLayers().setImageRegistrar([&](const QString& image, const QImage&) {
        log.append(QStringLiteral("image ") + image);
        return mapkit::Status::success();
    });
    auto errors = m_mapLoadingError.publisher().sink(
        [&](const auto& e) { log.append(e ? QStringLiteral("error") : QStringLiteral("error none")); });
    // Subscribed before the view loads and again after it, when the log has been cleared. The
    // second subscription starts dropFirst afresh, so the first value it receives is not logged
    // and the region entry below comes from a later one.
    auto regions = store().mapRegionPublisher().dropFirst().sink([&](const auto&) { log.append("region"); });
    c.viewDidLoad();
    log.clear();
    m_console.clear();
    regions.cancel();
    regions = store().mapRegionPublisher().dropFirst().sink([&](const auto&) { log.append("region"); });

    m_scheduler.runOneTurn(); // the style
    m_scheduler.runOneTurn(); // its first frame: map loaded
    ASSERT_FALSE(c.isRegionChanging());
    // Stops the test before the at() calls below could read past the end; the highest index they
    // use is 2 + 37 = 39.
    ASSERT_GE(log.size(), 2 + 38 + 1);
    EXPECT_EQ(log.mid(0, 4),
              QStringList({"error none", "region", "image train_station", "image train_station_selected"}));
    // The offset 2 skips "error none" and "region". Images 25 and 26 mark where the favourited
    // names take over from the others, and image 37 is the last of the 38, so adding an image type
    // shifts all of these numbers.
    EXPECT_EQ(log.at(2 + 25), "image closed_selected");
    EXPECT_EQ(log.at(2 + 26), "image train_station_favourited");
    EXPECT_EQ(log.at(2 + 37), "image vline_station_selected_favourited");
    // Nothing follows the journey lines here because the parking filter is not active yet; the
    // parking step appears only in the reload further down.
    EXPECT_EQ(log.mid(2 + 38), QStringList({"layers markerImages loading", "layers journeyLines loading"}));
    EXPECT_TRUE(m_console.lines().contains("Map style data loaded Finished"));
    EXPECT_TRUE(m_console.lines().contains("Map loaded Finished"));

    // A style reload under the parking filter redraws the parking too, after the journey lines.
    store().setActiveMap(map::FilterPOIType::parking);
    log.clear();
    c.setAppearance(kit::Appearance::dark);
    EXPECT_EQ(log, QStringList({"error none"})) << "a style reload clears the map error at once";
    m_scheduler.runUntilIdle();
    // Only the last three entries are compared, since the reload logs other things before them.
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"layers markerImages loaded",
                                                    "layers journeyLines loaded", "layers parking loaded"}));
}

// The default tolerance of 1e-7 degrees is about a centimetre of latitude. Camera moves that run
// to their end are checked with 1e-6, about eleven centimetres.
void expectNear(mapkit::LatLng a, mapkit::LatLng b, const char* what, double tolerance = 1e-7)
{
    EXPECT_NEAR(a.latitude, b.latitude, tolerance) << what;
    EXPECT_NEAR(a.longitude, b.longitude, tolerance) << what;
}

TEST_F(MapViewControllerTest, OpensOnTheEditionsCityAtTheConfiguredZoomClearOfTheCards)
{
    // An empty centre marks an edition for which the camera must stay at the engine's default.
    const struct {
        const char* edition;
        std::optional<mapkit::LatLng> centre;
    } cases[] = {{"lumra", mapkit::LatLng{-37.8124517, 144.9595111}},
                 {"vesk", mapkit::LatLng{-37.8124517, 144.9595111}},
                 {"qorin", mapkit::LatLng{-33.8688, 151.2093}},
                 {"other", std::nullopt}};
    m_configuration.zoom = 12.5;
    for (const auto& c : cases) {
        setEdition(c.edition);
        // Each case gets an engine and controller of its own, so the default camera is the
        // starting point and no earlier case can leave its centre behind. The controller is
        // declared after the engine and so is destroyed before it.
        mapkit::MapEngine map(m_scheduler);
        map::MapViewController controller(map);
        controller.setLocationManager(&m_locationManager);
        controller.setStore(&store());
        controller.setAvailableTopSpace(594);
        controller.viewDidLoad();
        if (c.centre) {
            EXPECT_EQ(map.cameraState().center, *c.centre) << c.edition;
            EXPECT_EQ(map.cameraState().zoom, 12.5) << c.edition;
            // The bottom padding is what lies below the available space in a view 844 high, plus
            // the margin of 20: 844 - 594 + 20 = 270.
            EXPECT_EQ(map.cameraState().padding, (mapkit::EdgeInsets{20, 20, 844 - 594 + 20, 20}))
                << c.edition;
        } else {
            EXPECT_EQ(map.cameraState(), mapkit::CameraState()) << "no camera for an unknown edition";
        }
    }

    // Without a store the zoom is the street zoom, and no annotation manager is made.
    setEdition("lumra");
    // This controller is given no store, so the configured zoom of 12.5, still set from above,
    // does not reach the camera.
    mapkit::MapEngine map(m_scheduler);
    map::MapViewController controller(map);
    controller.setLocationManager(&m_locationManager);
    controller.viewDidLoad();
    EXPECT_EQ(map.cameraState().zoom, 14.0);
    EXPECT_FALSE(map.annotationManager("POIShapeSourceIdentifier"));
}

TEST_F(MapViewControllerTest, MakesTheFiveAnnotationManagersInOrderAndKeepsThemForItsLayers)
{
    loadMap();
    // Walks the style's layers and keeps those that have a manager, so the expected list is the
    // managers' order within the style, which decides what is drawn over what.
    const QStringList layers = m_engine.style().layerIds();
    QStringList managers;
    for (const QString& id : layers)
        if (m_engine.annotationManager(id))
            managers.append(id);
    EXPECT_EQ(managers, QStringList({"pinOnMap", "POIShapeSourceIdentifier", "searchDestinationResult",
                                     "journeyRoute", "favouriteItem"}));
    EXPECT_EQ(controller().annotationManagers().pinOnMapAnnotationManager,
              m_engine.annotationManager("pinOnMap").get());
    EXPECT_EQ(controller().annotationManagers().pointAnnotationManager,
              m_engine.annotationManager("POIShapeSourceIdentifier").get());
    EXPECT_EQ(controller().annotationManagers().searchDestinationResultAnnotationManager,
              m_engine.annotationManager("searchDestinationResult").get());
    EXPECT_EQ(controller().annotationManagers().journeyRouteAnnotationManager,
              m_engine.annotationManager("journeyRoute").get());
    EXPECT_EQ(controller().annotationManagers().favouriteItemAnnotationManager,
              m_engine.annotationManager("favouriteItem").get());
    EXPECT_TRUE(m_engine.location().puck().enabled);
    EXPECT_TRUE(controller().cameraLocationConsumer());
}

TEST_F(MapViewControllerTest, ReportsTheRegionLeftVisibleByTheCardsAndItDrivesTheStopQuery)
{
    // The visible height does not simply follow the available space: 594 and no value at all both
    // give 644, while 700 gives 700.
    const struct {
        std::optional<double> availableTopSpace;
        double visibleHeight;
    } cases[] = {{594, 644}, {700, 700}, {std::nullopt, 644}};
    for (const auto& c : cases) {
        // The controller goes first because it works with a pointer to the store and must not
        // outlive it. Both are then made anew, so a case cannot pass on the region of the one
        // before.
        m_controller.reset();
        m_store.reset();
        loadMap(c.availableTopSpace);
        const auto& region = store().mapRegion();
        ASSERT_TRUE(region);
        const double h = c.visibleHeight;
        // Screen points count down from the top-left corner. With the map north up, the top-left
        // corner gives the bounds' northern latitude, and the bottom-right one their southern
        // latitude and eastern longitude.
        const mapkit::LatLng topLeft = m_engine.coordinateFor({0, 0});
        const mapkit::LatLng bottomRight = m_engine.coordinateFor({390, h});
        const mapkit::LatLng centre = m_engine.coordinateFor({195, h / 2});
        EXPECT_NEAR(region->visibleCoordinateBounds.ne.latitude, topLeft.latitude, 1e-9) << h;
        EXPECT_NEAR(region->visibleCoordinateBounds.sw.latitude, bottomRight.latitude, 1e-9) << h;
        EXPECT_NEAR(region->visibleCoordinateBounds.ne.longitude, bottomRight.longitude, 1e-9) << h;
        EXPECT_NEAR(region->centerCoordinate.latitude, centre.latitude, 1e-9) << "the centre of what shows";
        EXPECT_EQ(region->zoomLevel, 14);
        ASSERT_EQ(region->visiblePolygon.size(), 4);
        EXPECT_NEAR(region->visiblePolygon[1].x(), m_engine.coordinateFor({0, h}).latitude, 1e-9)
            << "top-left, bottom-left, bottom-right, top-right; x the latitude";
        EXPECT_NEAR(region->visiblePolygon[1].y(), m_engine.coordinateFor({0, h}).longitude, 1e-9);
    }

    // Although the loop loaded three maps, a single stop query is expected once the map rests,
    // centred on the last region.
    rest();
    ASSERT_EQ(m_data.stops.size(), 1);
    EXPECT_EQ(m_data.stops[0].latitude, store().mapRegion()->centerCoordinate.latitude);
}

TEST_F(MapViewControllerTest, TheQueriedAreaGrowsAroundAViewOfOnlyAFewStreets)
{
    loadMap();
    // At zoom 14 the corner lies over 800 m from the centre: the enlarged area is the visible one. At
    // 15 it grows by 800 m over that distance, and from 16 on by the most, 1.6 times.
    for (double zoom : {14.0, 15.0, 16.0, 17.0}) {
        m_engine.setCamera(mapkit::CameraOptions{{}, {}, zoom, {}, {}});
        const auto& region = *store().mapRegion();
        const mapkit::LatLng c = m_engine.cameraState().center;
        const mapkit::LatLng corner = m_engine.coordinateFor({0, 0});
        const double d =
            platform::geodesicDistance(c.latitude, c.longitude, corner.latitude, corner.longitude);
        // The factor is 800 m over the corner distance, held between 1 and 1.6. A corner 640 m
        // away gives 1.25; one 400 m away would give 2 and is held at 1.6. One zoom level up
        // halves the distance.
        const double expected = zoom == 14 ? 1.0 : zoom == 15 ? 800 / d : 1.6;
        const double span =
            region.visibleCoordinateBounds.ne.longitude - region.visibleCoordinateBounds.sw.longitude;
        const double enlarged = region.enLargeVisibleCoordinateBounds.ne.longitude -
                                region.enLargeVisibleCoordinateBounds.sw.longitude;
        // Comparing the two longitude spans as a ratio makes the check independent of the zoom's
        // own scale.
        EXPECT_NEAR(enlarged / span, expected, 1e-6) << "zoom " << zoom << ", corner " << d << " m away";
        EXPECT_EQ(region.visibleEnlargePolygon.size(), 4);
    }
}

TEST_F(MapViewControllerTest, EveryCameraChangeReportsTheRegionChangeAndWhetherTheMapPointsNorth)
{
    loadMap();
    int changes = 0;
    auto sink = m_regionChanging.publisher().sink([&](rx::Unit) { ++changes; });
    // No two bearings in a row are one angle: the camera would not change.
    const struct {
        double bearing;
        bool north;
    } cases[] = {{1.0, true},  {0, true},    {1.01, false}, {359, true},   {358.99, false},
                 {-1.0, true}, {-0.5, true}, {-1.5, false}, {359.5, true}, {0.5, true}};
    for (const auto& c : cases) {
        const int before = changes;
        m_engine.setCamera(mapkit::CameraOptions{{}, {}, {}, c.bearing, {}});
        EXPECT_EQ(changes, before + 1);
        EXPECT_EQ(store().isMapOnNorth(), c.north) << "bearing " << c.bearing;
    }
    // The idle map reports it too.
    store().setIsMapOnNorth(false);
    // The camera still stands at 0.5 degrees from the last case, so the flag forced to false can
    // only turn true again if the idle map reports it.
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(store().isMapOnNorth());
}

TEST_F(MapViewControllerTest, UnderTheParkingFilterTheInlineParkingIconShowsAboveZoomFifteen)
{
    loadMap();
    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 16.0, {}, {}});
    EXPECT_FALSE(m_console.lines().join('\n').contains("Layer Parking")) << "only under the parking filter";

    store().setActiveMap(map::FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    m_console.clear();
    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 15.5, {}, {}});
    // The zoom change tries to update a layer that is not in the style yet; the failure is logged
    // once and the camera change still goes through.
    ASSERT_EQ(m_console.lines().size(), 1) << "no layer yet";
    EXPECT_TRUE(m_console.lines()[0].startsWith("Layer Parking update when change camera failed: "));

    mapkit::StyleLayer icons("inlineIconLayer", mapkit::LayerType::Symbol, "MyOnStreetSourceIdentifier");
    // The source is added before the layer, which refers to it by name.
    ASSERT_TRUE(m_engine.style().addSource("MyOnStreetSourceIdentifier", {}).ok());
    ASSERT_TRUE(m_engine.style().addLayer(icons).ok());
    const struct {
        double zoom;
        bool visible;
    } cases[] = {{15.0, false}, {15.01, true}, {18, true}, {14, false}};
    // The limit itself is excluded: the icon is hidden at 15.0 and shown at 15.01.
    for (const auto& c : cases) {
        m_engine.setCamera(mapkit::CameraOptions{{}, {}, c.zoom, {}, {}});
        EXPECT_EQ(m_engine.style().layer("inlineIconLayer")->isVisible(), c.visible) << c.zoom;
    }
    // Unchanged visibility leaves the style alone.
    int styleChanges = 0;
    // The layer was hidden by the last case at zoom 14, so going to 13 leaves it as it is. Setting
    // the same visibility again would show up as a second redraw.
    m_engine.setRepaintHandler([&] { ++styleChanges; });
    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 13.0, {}, {}});
    EXPECT_EQ(styleChanges, 1) << "the camera's own redraw only";
}

TEST_F(MapViewControllerTest, TheEdgeInsetsKeepCameraTargetsClearOfTheSafeAreaAndTheCards)
{
    auto& c = makeController(std::nullopt);
    c.setSafeAreaTop(47);
    // The top inset is the safe area plus the margin, 47 + 20 = 67. A missing available space
    // counts as 0, which makes the bottom inset 817; with 594 it is 223.
    EXPECT_EQ(c.currentEdgeInset(), (mapkit::EdgeInsets{67, 20, 844 - 0 - 47 + 20, 20}));
    c.setAvailableTopSpace(594);
    EXPECT_EQ(c.currentEdgeInset(), (mapkit::EdgeInsets{67, 20, 844 - 594 - 47 + 20, 20}));
}

TEST_F(MapViewControllerTest, ANewAvailableTopSpaceBringsTheSelectionIntoTheSpaceLeft)
{
    loadMap();
    const auto stop = maptest::stops({{"19843", "train_station", -37.8183, 144.9671}}).first();
    // Lets the camera move run to its end before comparing; checked at once, the camera would
    // still be under way.
    const auto centreOnFocus = [&](mapkit::LatLng target, const char* what) {
        m_scheduler.advance(600);
        expectNear(m_engine.cameraState().center, target, what, 1e-6);
    };

    // Nothing selected: no move; none: no move.
    const mapkit::CameraState before = m_engine.cameraState();
    controller().setAvailableTopSpace(300);
    controller().setAvailableTopSpace(std::nullopt);
    m_scheduler.advance(600);
    EXPECT_EQ(m_engine.cameraState().center, before.center);

    selectStop(stop);
    controller().setAvailableTopSpace(253);
    centreOnFocus(stop->pointAnnotation().point, "the selected stop");
    EXPECT_EQ(m_engine.cameraState().padding, (mapkit::EdgeInsets{20, 20, 844 - 253 + 20, 20}));
    EXPECT_EQ(m_engine.cameraState().zoom, 14) << "the zoom is kept";
    // The same value again moves again.
    m_engine.setCamera(mapkit::CameraOptions{mapkit::LatLng{-37.80, 144.95}, {}, {}, {}, {}});
    controller().setAvailableTopSpace(253);
    centreOnFocus(stop->pointAnnotation().point, "the selected stop again");

    // A car park with lines: fitted.
    selectStop(nullptr);
    m_scheduler.runUntilIdle();
    auto street =
        std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::on_street, "on_street_1");
    // Two separate lines, the second a single point. The check below takes a point from each, so a
    // fit around the first line alone is not enough.
    street->multiPolygonPoints =
        QList<QList<mapkit::LatLng>>{{{-37.810, 144.960}, {-37.812, 144.962}}, {{-37.815, 144.965}}};
    selectParking(street);
    controller().setAvailableTopSpace(400);
    m_scheduler.advance(600);
    for (const mapkit::LatLng& p : {mapkit::LatLng{-37.810, 144.960}, mapkit::LatLng{-37.815, 144.965}}) {
        const QPointF at = m_engine.pointFor(p);
        EXPECT_GE(at.y(), 20 - 1e-6);
        EXPECT_LE(at.y(), 400 + 1e-6) << "above the cards";
    }

    // A searched place: only when the space changes.
    selectParking(nullptr);
    choosePlace(place("p", -37.82, 144.98));
    // The space is already 400 from the car park part, so this call must leave the camera where it
    // is; 420 then counts as a change.
    controller().setAvailableTopSpace(400);
    m_scheduler.advance(600);
    EXPECT_GT(std::abs(m_engine.cameraState().center.longitude - 144.98), 1e-4);
    controller().setAvailableTopSpace(420);
    centreOnFocus({-37.82, 144.98}, "the searched place");

    // A journey's ends, before the place it leads to: fitted again into a new space only.
    store().setFromToCoordinates(
        map::MapStore::FromTo{place("a", -37.80, 144.94), place("b", -37.83, 144.99)});
    m_scheduler.runUntilIdle();
    controller().setAvailableTopSpace(420);
    m_scheduler.advance(600);
    // Zoom 12 and a distant centre make a refit visible: had the unchanged space of 420 fitted the
    // journey again, the zoom would differ.
    m_engine.setCamera(mapkit::CameraOptions{mapkit::LatLng{-37.70, 144.90}, {}, 12.0, {}, {}});
    controller().setAvailableTopSpace(420);
    m_scheduler.advance(600);
    EXPECT_EQ(m_engine.cameraState().zoom, 12.0) << "the same space keeps the camera";
    controller().setAvailableTopSpace(380);
    m_scheduler.advance(600);
    for (const mapkit::LatLng& p : {mapkit::LatLng{-37.80, 144.94}, mapkit::LatLng{-37.83, 144.99}}) {
        const QPointF at = m_engine.pointFor(p);
        EXPECT_GE(at.x(), 20 - 1e-6);
        EXPECT_LE(at.x(), 390 - 20 + 1e-6);
        EXPECT_GE(at.y(), 20 - 1e-6);
        EXPECT_LE(at.y(), 380 + 1e-6) << "above the card";
    }
}

TEST_F(MapViewControllerTest, RecentresOnTheUserNorthUpOrFitsTheUserWithThePointsToKeep)
{
    loadMap();
    m_configuration.zoom = 15;
    m_location.location.send(model::Coordinate{-37.80, 144.96, 0, 5});
    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 12.0, 90.0, {}});
    store().repositionWithUsersLocation();
    // The request is only queued at this point, so the old bearing still holds; the move happens
    // while the scheduler advances.
    EXPECT_EQ(m_engine.cameraState().bearing, 90) << "on a later turn";
    m_scheduler.advance(600);
    EXPECT_EQ(m_engine.cameraState().bearing, 0);
    EXPECT_EQ(m_engine.cameraState().zoom, 15);
    expectNear(m_engine.cameraState().center, {-37.80, 144.96}, "the user", 1e-6);

    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 12.0, 45.0, {}});
    choosePlace(place("far", -37.86, 145.02));
    store().repositionWithUsersLocation();
    m_scheduler.advance(600);
    EXPECT_EQ(m_engine.cameraState().bearing, 0);
    for (const mapkit::LatLng& p : {mapkit::LatLng{-37.80, 144.96}, mapkit::LatLng{-37.86, 145.02}}) {
        const QPointF at = m_engine.pointFor(p);
        // QRectF takes a width and a height, so this spans x from 19.9 to 370.1 and y from 19.9 to
        // 594.1: the margin of 20 at the top and sides and the available space below, each with
        // 0.1 to spare.
        EXPECT_TRUE(QRectF(19.9, 19.9, 390 - 39.8, 594 - 19.8).contains(at)) << at.x() << "," << at.y();
    }
}

TEST_F(MapViewControllerTest, TheOverlayControlsKeepTheCompassClearAndTheLogoSitsAboveTheCard)
{
    loadMap();
    store().setOverlayControlsViewSize(QSizeF(390, 120));
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(m_console.lines().contains("Update Controls"));
    EXPECT_EQ(m_engine.ornaments().compass.margins, QPointF(8, 120));
    EXPECT_EQ(m_engine.ornaments().compass.visibility, mapkit::OrnamentVisibility::Adaptive);

    controller().setSafeAreaBottom(34);
    controller().adjustMapboxLogoPos();
    // Comes to 156 above the safe area while no route is drawn. Once the store holds a route, the
    // logo sits lower, at 140 - 34 = 106. The logo is placed only when asked, hence the second
    // call below.
    EXPECT_EQ(m_engine.ornaments().logo.margins, QPointF(8, 34 + 160 - 4 - 34));
    EXPECT_EQ(m_engine.ornaments().logo.corner, m_engine.ornaments().scaleBar.corner);
    store().setPolylineRoutes(QList<map::PolylineRoute>{
        map::PolylineRoute{1, {{-37.8, 144.9}}, Qt::red, model::JourneyLegType::walk, std::nullopt}});
    controller().adjustMapboxLogoPos();
    EXPECT_EQ(m_engine.ornaments().logo.margins, QPointF(8, 140 - 34));
}

TEST_F(MapViewControllerTest, BackInTheForegroundItRecentresOnlyWhenNothingIsSelected)
{
    loadMap();
    m_location.location.send(model::Coordinate{-37.80, 144.96, 0, 5});
    int requests = 0;
    auto sink = store().repositionMapForUsersLocationPublisher().publisher().sink(
        [&](const map::MapStore::Reposition&) { ++requests; });
    auto& centre = m_notifications;

    choosePlace(place("p", -37.82, 144.98));
    centre.post(shell::ApplicationNotification::willEnterForeground);
    // The queue has to run dry before the zero is checked; requests arrive on a later turn, so an
    // earlier check would pass whatever the controller did.
    m_scheduler.runUntilIdle();
    EXPECT_EQ(requests, 0);

    choosePlace(nullptr);
    centre.post(shell::ApplicationNotification::willEnterForeground);
    EXPECT_EQ(requests, 0) << "on a later turn";
    m_scheduler.runUntilIdle();
    EXPECT_EQ(requests, 1);
}

TEST_F(MapViewControllerTest, TheStyleFollowsTheAppearanceAndTheMapTypeAndTheSuffixIsSetFromTheStart)
{
    int cleared = 0;
    // Counts only the empty errors. A style load clears the map error at once, so this number
    // serves as a count of style loads.
    auto sink = m_mapLoadingError.publisher().sink([&](const auto& e) { cleared += e ? 0 : 1; });
    auto& c = makeController();
    EXPECT_EQ(c.userInterfaceStyleIdentifier(), "_light") << "light from the start, not empty";
    loadMap();
    EXPECT_EQ(m_engine.styleUri()->toString(), "lumra://styles/standard-light");
    const int afterLoad = cleared;

    // Neither this call nor the repeated dark appearance below may raise the count, because the
    // style they ask for is already in place.
    c.refreshMapStyleFromStoreIfRequired();
    EXPECT_EQ(cleared, afterLoad) << "the same style is not loaded again";
    c.setAppearance(kit::Appearance::dark);
    EXPECT_EQ(c.userInterfaceStyleIdentifier(), "_dark");
    EXPECT_EQ(m_engine.styleUri()->toString(), "lumra://styles/standard-dark");
    EXPECT_EQ(cleared, afterLoad + 1);
    c.setAppearance(kit::Appearance::dark);
    EXPECT_EQ(cleared, afterLoad + 1);

    // A dark start, and a cycling map, whose set-up asks for its own style.
    m_controller.reset();
    m_store = makeStore(map::MapStoreType::cycling);
    auto& cycling = makeController();
    cycling.setAppearance(kit::Appearance::dark);
    EXPECT_EQ(cycling.userInterfaceStyleIdentifier(), "_dark");
    loadMap();
    EXPECT_EQ(m_engine.styleUri()->toString(), "lumra://styles/cycling-dark");
}

TEST_F(MapViewControllerTest, AtStartAndAtTheFirstStyleDataItEasesToTheLastKnownPosition)
{
    // The position is delivered before the controller exists, so it must be picked up as the last
    // known one when the view loads, not as a new update.
    deliverPosition(-37.79, 144.93);
    auto& c = makeController();
    c.viewDidLoad();
    ASSERT_TRUE(m_engine.location().latestLocation());
    // Running until idle brings in the style data and whatever it queues; the further 600 lets the
    // easing finish.
    m_scheduler.runUntilIdle();
    m_scheduler.advance(600);
    expectNear(m_engine.cameraState().center, {-37.79, 144.93}, "the user", 1e-6);
    EXPECT_EQ(m_engine.cameraState().zoom, 14) << "the zoom stays";
    EXPECT_TRUE(m_console.lines().contains("Map style data loaded Finished"));
}

} // namespace

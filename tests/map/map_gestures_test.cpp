/*
 * Checks what taps and long presses on the map lead to: which card is asked for, which event is
 * counted and where the camera goes. The fixture listens to the four request subjects and writes
 * each request as a short line into m_log, so a test can compare both content and order. Input
 * arrives in two ways, as touches through the engine, which may need scheduler turns, or as direct
 * calls to the gesture handler with a marker manager and its tapped annotations. Items must be in
 * the store as well as on the map, because a tap is resolved to the store's own object.
 */
#include "map/map_gesture_handler.h"
#include "map_view_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gmock/gmock.h>

using namespace maptest;
using map::FilterPOIType;

namespace {

class MapGesturesTest : public MapViewFixture {
protected:
    MapGesturesTest()
    {
        // The number of events counted so far is logged with the stop. "events 0" therefore proves
        // that the card was asked for before the tap was counted.
        m_sinks.insert(m_stopRequests.publisher().sink([this](const map::PointOfInterestAnnotationPtr& stop) {
            // What had happened when the stop went out.
            m_log.append(QStringLiteral("stop ") + stop->pointAnnotation().iconImage +
                         QStringLiteral(" events ") + QString::number(events().size()));
        }));
        m_sinks.insert(m_parkingRequests.publisher().sink([this](const map::POIParkingAnnotationPtr& p) {
            m_log.append(QStringLiteral("parking ") + p->pointID());
        }));
        m_sinks.insert(m_pinRequests.publisher().sink([this](const map::MapViewSubjects::PinSelection& s) {
            // The pin itself is kept as well, so that tests can check that the very same object
            // was passed on and not just one like it.
            m_pins.append(s.pin);
            m_log.append(QStringLiteral("pin ") +
                         (s.isForReviewing ? QStringLiteral("reviewing") : QStringLiteral("new")));
        }));
        m_sinks.insert(m_favouriteRequests.publisher().sink([this](const map::FavouriteItemAnnotationPtr& f) {
            m_log.append(QStringLiteral("favourite ") + f->pointId());
        }));
    }

    map::MapGestureHandler& gestures() { return controller().gestureHandler(); }

    void showStops(const QList<map::PointOfInterestAnnotationPtr>& list)
    {
        store().setPointAnnotations(list);
        m_scheduler.runUntilIdle();
    }
    void tap(QPointF point)
    {
        // The features under the point are looked up over scheduler turns, so the request can be
        // checked only once those have run.
        m_engine.tap(point);
        m_scheduler.runUntilIdle();
    }
    void drawJourney()
    {
        // Puts a route with a single point in the store, and runs no scheduler turn, so a caller
        // that wants the route drawn must do that itself.
        store().setPolylineRoutes(QList<map::PolylineRoute>{
            map::PolylineRoute{1, {{-37.8, 144.9}}, Qt::red, model::JourneyLegType::walk, std::nullopt}});
    }

    // A car park and an on-street stretch drawn as the parking layers draw them: the stretch's line
    // through the car park's point, the car park's circle on top.
    map::POIParkingAnnotationPtr drawParking(const QString& onStreetId = QStringLiteral("on_street_2"))
    {
        auto carPark =
            std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_1");
        carPark->updatePointCoordinate(m_parkingPoint);
        auto street =
            std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::on_street, onStreetId);
        street->updatePointCoordinate(m_parkingPoint);
        // Both items have to be in the store, since the features added below carry only ids, which
        // the handler looks up there.
        store().setPOIParkingAnnotations(map::MapStore::ParkingList{carPark, street});

        mapkit::Style& style = m_engine.style();
        mapkit::Feature line;
        // The feature id is the key followed by the item's own id, so the default gives
        // "onstreet_on_street_2".
        line.identifier = QStringLiteral("onstreet_") + onStreetId;
        line.properties =
            QJsonObject{{"type", "vacancies"}, {"isMultiline", false}, {"isInlinePoint", false}};
        // Reaches 0.002 degrees to each side of the car park's point, so one tap there meets the
        // line and the circle together.
        line.geometry =
            mapkit::Geometry::lineString({{m_parkingPoint.latitude, m_parkingPoint.longitude - 0.002},
                                          {m_parkingPoint.latitude, m_parkingPoint.longitude + 0.002}});
        EXPECT_TRUE(style.addSource("MyOnStreetSourceIdentifier", {}, {line}).ok());
        // Added before the circle layer, which puts the line underneath it. The test of the
        // parking filter depends on this order.
        mapkit::StyleLayer lines("ONStreetLineIdentifier", mapkit::LayerType::Line,
                                 "MyOnStreetSourceIdentifier");
        EXPECT_TRUE(lines.setProperty("line-width", 8).ok());
        EXPECT_TRUE(style.addLayer(lines).ok());

        mapkit::Feature point;
        point.identifier = carPark->reuseIdentifier();
        point.properties = QJsonObject{{"property-identifier", "point_of_interest_parking_offstreet"}};
        point.geometry = mapkit::Geometry::point(m_parkingPoint);
        EXPECT_TRUE(style.addSource("POIShapeSourceParkingIdentifier", {}, {point}).ok());
        mapkit::StyleLayer circles("unclustered-point", mapkit::LayerType::Circle,
                                   "POIShapeSourceParkingIdentifier");
        EXPECT_TRUE(circles.setProperty("circle-radius", 10).ok());
        EXPECT_TRUE(style.addLayer(circles).ok());
        // Only the car park is returned, and the stretch is known to tests by its id.
        return carPark;
    }

    const mapkit::LatLng m_parkingPoint{-37.815, 144.965};
    QStringList m_log;
    QList<map::PinOnMapAnnotationPtr> m_pins;
    // Declared last and so destroyed first, which ends the subscriptions before the log and the
    // pins they write to are gone.
    rx::CancellableSet m_sinks;
};

// The tapped stop's own annotation is shared with the store and left as it was: the store draws the
// selected marker from the selection.
TEST_F(MapGesturesTest, ATappedStopGoesToItsCardThenIsCountedAndKeepsItsAnnotation)
{
    loadMap();
    const auto list = maptest::stops({{"A", "train_station", -37.811, 144.958}, {"B", "bus_stop", -37.814, 144.961}});
    showStops(list);
    // Goes the whole way through the engine, from a touch where the bus stop is drawn. The loop
    // further down calls the handler directly instead.
    tap(pointOf(*list[1]));
    EXPECT_EQ(m_log, QStringList{"stop bus_stop events 0"});
    EXPECT_EQ(events(), QStringList{"bus_poi_tapped"});
    EXPECT_TRUE(m_console.lines().contains("AnalyticsManager: captureFirebaseEvent: bus_poi_tapped"));

    // A favourite stop, and every kind's event.
    const struct {
        const char* type;
        const char* event;
    } kinds[] = {{"train_station", "train_poi_tapped"},
                 {"tram_stop", "tram_poi_tapped"},
                 {"bus_stop", "bus_poi_tapped"},
                 {"ferry_stop", "ferry_poi_tapped"},
                 {"night_bus_stop", "night_bus_poi_tapped"},
                 {"vline_station", "vline_station_poi_tapped"}};
    for (const auto& k : kinds) {
        const auto stop = maptest::stops({{"S", k.type, -37.81, 144.96}}).first();
        // The favourite flag must change neither the icon name in the log nor the event, so the
        // expected texts are built from the plain type.
        stop->setIsFavourited(true);
        store().setPointAnnotations(QList<map::PointOfInterestAnnotationPtr>{stop});
        // Both records are emptied on each round, so that "events 0" and the single expected event
        // belong to this stop alone.
        m_log.clear();
        m_measurement.clear();
        gestures().annotationManagerDidDetectTappedAnnotations(stopManager(), {stop->pointAnnotation()});
        EXPECT_EQ(m_log, QStringList{QStringLiteral("stop %1 events 0").arg(k.type)});
        EXPECT_EQ(events(), QStringList{k.event});
    }
}

TEST_F(MapGesturesTest, MarkerTapsGoToTheirCardsByManagerFirstTappedFirst)
{
    loadMap();
    // Each marker has its own coordinate, and the tapped annotation is handed over as the store's
    // item holds it.
    auto home = std::make_shared<map::FavouriteItemAnnotation>(mapkit::LatLng{-37.80, 144.95});
    home->setPointId("home-1");
    auto pin = std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.81, 144.95});
    auto other = std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.82, 144.95});
    store().setFavouriteItemsAnnotations({home});
    setPins({pin, other});

    gestures().annotationManagerDidDetectTappedAnnotations(
        *controller().annotationManagers().favouriteItemAnnotationManager, {home->pointAnnotation()});
    // Two pins are tapped at once with other in front. Only the first is passed on, and as one for
    // reviewing, because it is already on the map.
    gestures().annotationManagerDidDetectTappedAnnotations(
        *controller().annotationManagers().pinOnMapAnnotationManager,
        {other->pointAnnotation(), pin->pointAnnotation()});
    // Another manager, or a marker the store no longer lists: nothing.
    gestures().annotationManagerDidDetectTappedAnnotations(
        *controller().annotationManagers().searchDestinationResultAnnotationManager,
        {pin->pointAnnotation()});
    // A fresh annotation that belongs to no pin in the store, given to the right manager, so it is
    // the lookup that finds nothing.
    gestures().annotationManagerDidDetectTappedAnnotations(
        *controller().annotationManagers().pinOnMapAnnotationManager,
        {mapkit::PointAnnotation({-37.8, 144.9})});
    EXPECT_EQ(m_log, QStringList({"favourite home-1", "pin reviewing"}));
    ASSERT_EQ(m_pins.size(), 1);
    EXPECT_EQ(m_pins[0], other);
    EXPECT_TRUE(events().isEmpty()) << "favourite places and pins are not counted";
}

TEST_F(MapGesturesTest, WhileAJourneyIsDrawnMarkerTapsAndLongPressesAreIgnoredButCarParksStillOpen)
{
    loadMap();
    const auto list = maptest::stops({{"A", "train_station", -37.81, 144.96}});
    showStops(list);
    const auto carPark = drawParking();
    // Comes after the markers have been shown, so they are still there to be tapped and it is the
    // journey that makes the handler ignore them.
    drawJourney();
    gestures().annotationManagerDidDetectTappedAnnotations(stopManager(), {list[0]->pointAnnotation()});
    m_engine.longPress(mapkit::LongPressState::Began, {100, 100});
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_EQ(list[0]->pointAnnotation().iconImage, "train_station");

    // The parking filter is not on, so of the two items at this point the car park is the one that
    // opens.
    tap(m_engine.pointFor(m_parkingPoint));
    EXPECT_EQ(m_log, QStringList{"parking off_street_1"});
    EXPECT_EQ(events(), QStringList{"offstreet_poi_tapped"});
    (void)carPark;
}

TEST_F(MapGesturesTest, UnderTheParkingFilterAnOnStreetStretchIsTriedBeforeTheCarParkAboveIt)
{
    loadMap();
    drawParking();
    const QPointF at = m_engine.pointFor(m_parkingPoint);
    // Makes sure of the starting point: if the stretch were on top, the second half would pass
    // without showing that the filter changes the order.
    ASSERT_EQ(m_engine.renderedFeaturesAt(at, 4).features.at(0).sourceId, "POIShapeSourceParkingIdentifier")
        << "the car park is on top";

    tap(at);
    EXPECT_EQ(m_log, QStringList{"parking off_street_1"}) << "another filter: the car park";
    EXPECT_EQ(events(), QStringList{"offstreet_poi_tapped"});
    EXPECT_TRUE(
        m_console.lines().filter("Tapped Feature : ").first().contains("POIShapeSourceParkingIdentifier"));

    store().setActiveMap(FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    m_log.clear();
    m_measurement.clear();
    // The same point is tapped again without moving the map, so the filter is the only thing that
    // differs from the first tap.
    tap(at);
    EXPECT_EQ(m_log, QStringList{"parking on_street_2"});
    EXPECT_TRUE(events().isEmpty()) << "on-street stretches are not counted";
}

TEST_F(MapGesturesTest, AnOnStreetIdHoldingTheKeyItselfStillResolves)
{
    loadMap();
    // The feature id becomes "onstreet_onstreet_7". Only the key in front may be taken off,
    // because removing it wherever it occurs would leave "7", which no item has.
    drawParking(QStringLiteral("onstreet_7"));
    store().setActiveMap(FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    tap(m_engine.pointFor(m_parkingPoint));
    EXPECT_EQ(m_log, QStringList{"parking onstreet_7"});
}

TEST_F(MapGesturesTest, OnlyOnStreetItemsAreFoundByTheirId)
{
    loadMap();
    // A null result is the normal answer when nothing matches, so callers have to check it before
    // use.
    EXPECT_FALSE(gestures().getPOIParking("on_street_2")) << "no parking yet";
    drawParking();
    EXPECT_EQ(gestures().getPOIParking("on_street_2")->pointID(), "on_street_2");
    // This item is in the store, yet it is an off-street one, and the lookup passes over those.
    EXPECT_FALSE(gestures().getPOIParking("off_street_1"));
    EXPECT_FALSE(gestures().getPOIParking("on_street_9"));
}

TEST_F(MapGesturesTest, ATapOnNothingOrBeforeTheStyleSelectsNothing)
{
    // Used in place of loadMap() so that the style is still on its way: the first tap reaches the
    // engine before any scheduler turn has loaded it.
    makeController().viewDidLoad();
    tap({100, 100});
    EXPECT_TRUE(m_console.lines().contains("Query error: the style is not loaded"));
    m_scheduler.runUntilIdle();
    // Drops the lines of the first tap, so the check below speaks only for the tap on the loaded
    // but empty map.
    m_console.clear();
    tap({100, 100});
    EXPECT_TRUE(m_console.lines().filter("Tapped Feature").isEmpty());
    EXPECT_TRUE(m_log.isEmpty());

    // Pans do not select.
    drawParking();
    // The pan starts on a point where a tap would open a car park, so an empty log shows that the
    // kind of gesture made the difference.
    const QPointF at = m_engine.pointFor(m_parkingPoint);
    m_engine.gestureBegan(mapkit::GestureType::Pan, at);
    m_engine.panBy({5, 5});
    m_engine.gestureEnded(mapkit::GestureType::Pan, at);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(MapGesturesTest, ALongPressDropsAPinAndTheCameraFollowsItOnceTheFingerLifts)
{
    makeController().viewDidLoad();
    m_engine.longPress(mapkit::LongPressState::Began, {100, 200});
    EXPECT_TRUE(m_log.isEmpty()) << "not before the map has loaded";
    // Ends the press that was ignored, so that the next Began starts a new one. The turns after it
    // let the map load.
    m_engine.longPress(mapkit::LongPressState::Ended, {100, 200});
    m_scheduler.runUntilIdle();

    // Worked out before the press, while the camera is still where the finger touches the map.
    const mapkit::LatLng pressed = m_engine.coordinateFor({100, 200});
    m_engine.longPress(mapkit::LongPressState::Began, {100, 200});
    // Checked without a scheduler turn in between, so the pin has to go out during the press
    // itself and not when the finger lifts.
    ASSERT_EQ(m_log, QStringList{"pin new"});
    EXPECT_EQ(m_pins[0]->pointAnnotation().point, pressed);
    // The pin is remembered from the start of the press until its end, when the camera needs it as
    // a target.
    EXPECT_EQ(gestures().lastPinnedAnnotation(), m_pins[0]);
    EXPECT_EQ(m_console.lines().filter("tapCoordinate").size(), 1);
    // A second start without an end belongs to the same press, so it adds no pin even at another
    // place.
    m_engine.longPress(mapkit::LongPressState::Began, {300, 300});
    EXPECT_EQ(m_log.size(), 1) << "one pin per press";

    const mapkit::CameraState before = m_engine.cameraState();
    m_engine.longPress(mapkit::LongPressState::Ended, {100, 200});
    EXPECT_FALSE(gestures().lastPinnedAnnotation());
    EXPECT_EQ(m_engine.cameraState(), before) << "on a later turn";
    // The first call starts the move that was put off to a later turn, and the 600 ms after it let
    // the camera arrive.
    m_scheduler.runUntilIdle();
    m_scheduler.advance(600);
    EXPECT_NEAR(m_engine.cameraState().center.latitude, pressed.latitude, 1e-9);
    EXPECT_NEAR(m_engine.cameraState().center.longitude, pressed.longitude, 1e-9);
    EXPECT_EQ(m_engine.cameraState().zoom, before.zoom);

    // After a cancelled press a new one drops a new pin; with long presses switched off, none.
    m_engine.longPress(mapkit::LongPressState::Began, {50, 50});
    m_engine.longPress(mapkit::LongPressState::Cancelled, {50, 50});
    m_engine.longPress(mapkit::LongPressState::Began, {60, 60});
    // One pin from the first press, one from the press that was cancelled and one from the press
    // after it. Cancelling does not take back a pin already sent, but it does free the handler for
    // the next.
    EXPECT_EQ(m_pins.size(), 3);
    // Ended before long presses are switched off, so that the last press is refused because of the
    // switch and not because one is still open.
    m_engine.longPress(mapkit::LongPressState::Ended, {60, 60});
    store().setShouldAllowLongPress(false);
    m_engine.longPress(mapkit::LongPressState::Began, {70, 70});
    EXPECT_EQ(m_pins.size(), 3);
}

} // namespace

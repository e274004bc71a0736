/*
 * Drives JourneyLayers through the map store and checks the style layers, markers and camera moves
 * that come out. Each test first calls start(), which opens a style, builds the object under test
 * on the fixture's host and subscribes it. A test then changes the store, or calls a method
 * directly, and runs the scheduler by hand wherever delivery is not immediate. Results are read
 * from the style, the host's annotation managers, its counters and recorded fit requests, the
 * engine's camera and the console. The subscriptions are held in the base fixture's
 * m_cancellables, so a test that starts more than once empties it first.
 */
#include "map/favourite_pin_on_map_annotation.h"
#include "map/journey_layers.h"
#include "map_drawing_fixture.h"

using namespace map;
using namespace maptest;
using model::JourneyLegType;

namespace {

// Red is the default colour, and the width test relies on it when it expects rgba(255,0,0,1).
PolylineRoute route(qint64 id, JourneyLegType type, QList<mapkit::LatLng> points, QColor colour = Qt::red)
{
    return PolylineRoute{id, std::move(points), colour, type, std::nullopt};
}

// The three routes join end to end: A stops where B begins and B stops where C begins. A and C
// share leg type and colour, so they differ only in id and points.
const PolylineRoute routeA = route(1, JourneyLegType::walk, {{-37.81, 144.96}, {-37.811, 144.961}});
const PolylineRoute routeB =
    route(2, JourneyLegType::tram, {{-37.811, 144.961}, {-37.82, 144.97}}, Qt::green);
const PolylineRoute routeC = route(3, JourneyLegType::walk, {{-37.82, 144.97}, {-37.821, 144.972}});

class JourneyLayersTest : public MapDrawingFixture {
protected:
    // The style has to be open before JourneyLayers is built on the host, and the subscriptions
    // have to exist before a test writes to the store. The final run drains whatever the
    // subscriptions deliver at first, so that counters read afterwards measure the test's own
    // changes. On a second call the new object is built before the assignment destroys the former
    // one.
    void start(const QStringList& styleLayers = {"road-minor", "road-label-major", "road-label-minor"})
    {
        open(styleLayers);
        m_layers = std::make_unique<JourneyLayers>(*m_host);
        m_layers->setupJourneyRoutesSubscribers(m_cancellables);
        m_layers->setupFilterPOISubscribers(m_cancellables);
        m_layers->setupPinOnMapAnnotationsSubscribers(m_cancellables);
        m_layers->setupFavouritePinOnMapAnnotationsSubscribers(m_cancellables);
        m_scheduler.runUntilIdle();
    }
    // Takes the subscribed path, through the store and the scheduler, whereas tests that call
    // addPolylineRoutes reach the drawing code directly. An absent list and an empty one are
    // different arguments here, and both are tried.
    void routes(const std::optional<QList<PolylineRoute>>& lines)
    {
        store().setPolylineRoutes(lines);
        m_scheduler.runUntilIdle();
    }
    // The filter keeps the style's order, bottom layer first, so comparing this list checks the
    // stacking as well as which lines exist.
    QStringList routeLayers() { return layerIds().filter(QRegularExpression("^polyline-")); }
    // Keeps the manager's order, so a comparison fails on a wrong sequence as well as on a missing
    // marker.
    QStringList annotationIds(const mapkit::PointAnnotationManager* manager)
    {
        QStringList ids;
        for (const auto& a : manager->annotations())
            ids.append(a.id());
        return ids;
    }
    std::shared_ptr<PinOnMapAnnotation> pin(double latitude, double longitude)
    {
        return std::make_shared<PinOnMapAnnotation>(mapkit::LatLng{latitude, longitude});
    }
    void pins(const QList<PinOnMapAnnotationPtr>& list)
    {
        setPins(list);
        m_scheduler.runUntilIdle();
    }
    // The point id can be made equal to a chosen place's id, as "w" is further down. Expectations
    // go by pointAnnotation().id() instead, so they do not assume that the two are the same.
    FavouriteItemAnnotationPtr favourite(const QString& id, double latitude, double longitude)
    {
        auto marker = std::make_shared<FavouriteItemAnnotation>(mapkit::LatLng{latitude, longitude});
        marker->setPointId(id);
        return marker;
    }

    // Null until start() has run. As a member of the derived fixture it is destroyed before the
    // base fixture's host, on which it was built.
    std::unique_ptr<JourneyLayers> m_layers;
};

TEST_F(JourneyLayersTest, NewRoutesReplaceTheOldOnesLineByLine)
{
    start();
    // These are baselines: a list of two lines has to cost one refresh and one logo placement, not
    // one for each line.
    const int refreshes = m_host->refreshes;
    const int logoPlacements = m_host->logoPlacements;
    routes(QList<PolylineRoute>{routeA, routeB});
    const QString a = routeA.reuseIdentifier(), b = routeB.reuseIdentifier(), c = routeC.reuseIdentifier();
    EXPECT_EQ(layerIds().mid(0, 5), (QStringList{"background", "road-minor", a, b, "road-label-major"}));
    EXPECT_TRUE(style().sourceExists(a) && style().sourceExists(b));
    // The address is kept to compare after the next list, in which B appears again and has to keep
    // its source while A loses both source and layer.
    const mapkit::GeoJsonSource* sourceB = style().source(b);
    EXPECT_EQ(m_host->refreshes, refreshes + 1);
    EXPECT_EQ(m_host->logoPlacements, logoPlacements + 1);

    routes(QList<PolylineRoute>{routeB, routeC});
    EXPECT_FALSE(style().layerExists(a) || style().sourceExists(a));
    EXPECT_EQ(style().source(b), sourceB); // updated in place
    EXPECT_EQ(routeLayers(), (QStringList{b, c}));
    // Colour, width and dashes belong to the layer, so the single feature carries the identifier
    // and the geometry but no properties.
    ASSERT_EQ(style().source(c)->features().size(), 1u);
    const mapkit::Feature line = style().source(c)->features()[0];
    EXPECT_EQ(line.identifier, QJsonValue(c));
    EXPECT_TRUE(line.properties.isEmpty());
    EXPECT_EQ(line.geometry.type, mapkit::GeometryType::LineString);

    // Another colour is another line.
    PolylineRoute recoloured = routeB;
    recoloured.lineColor = Qt::blue;
    routes(QList<PolylineRoute>{recoloured, routeC});
    EXPECT_EQ(routeLayers(), (QStringList{recoloured.reuseIdentifier(), c})); // every layer made again
    EXPECT_FALSE(style().sourceExists(b));

    // The routes are drawn again in each round, since the second kind of "none" would otherwise
    // find nothing to remove.
    for (const auto& none : {std::optional<QList<PolylineRoute>>(), std::optional(QList<PolylineRoute>())}) {
        routes(QList<PolylineRoute>{routeA, routeB});
        routes(none);
        EXPECT_TRUE(routeLayers().isEmpty());
        EXPECT_TRUE(style().sourceIds().filter("polyline-").isEmpty());
    }
    // A source that is still read by a layer is refused removal with an error on the console. The
    // absence of errors therefore also shows that each layer went before its source.
    EXPECT_TRUE(m_console.lines().filter("error", Qt::CaseInsensitive).isEmpty());
}

TEST_F(JourneyLayersTest, ALineGoesAboveTheSafetyLayersElseBelowTheStreetNamesElseBelowTheEndMarkers)
{
    struct Case {
        QStringList style;
        QString neighbour;
        bool above;
    };
    // In the first row the line is expected directly above bike-safety-paths, which puts it
    // between that layer and bike-safety-lanes. That row also has street names, so it shows that
    // the safety layer takes precedence over them. The last row has neither and falls back to the
    // journeyRoute layer of the end markers.
    const Case cases[] = {
        {{"road-label-major", "bike-safety-paths", "bike-safety-lanes", "road-label-minor"},
         "bike-safety-paths",
         true},
        {{"road-minor", "road-label-major", "road-label-minor"}, "road-label-major", false},
        {{"road-minor"}, "journeyRoute", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbour.toStdString());
        // Drops the subscriptions of the previous round before start() replaces the object they
        // were made for.
        m_cancellables.clear();
        start(c.style);
        m_layers->addPolylineRoutes({routeA});
        const QStringList ids = layerIds();
        const qsizetype at = ids.indexOf(routeA.reuseIdentifier());
        // This has to stop the test when the line is missing: indexOf would give -1, and -1 + 1
        // would match a neighbour at index 0.
        ASSERT_GE(at, 0);
        EXPECT_EQ(ids.indexOf(c.neighbour), c.above ? at - 1 : at + 1);
        m_layers->addPolylineRoutes({});
    }
    // Without the store's end-marker layer: on top.
    m_host->managers.journeyRouteAnnotationManager = nullptr;
    // The style is still that of the last case, with road-minor alone, so no safety layer or
    // street name can serve as the reference either.
    m_layers->addPolylineRoutes({routeB});
    EXPECT_EQ(layerIds().last(), routeB.reuseIdentifier());
}

TEST_F(JourneyLayersTest, LineWidthsAndDashesFollowTheLegAndTheCyclingStyle)
{
    start();
    const QString id = "x";
    struct Case {
        JourneyLegType type;
        bool cyclingStyle;
        double at5, at14, at18;
        bool dashed;
    };
    // The widths come from a linear interpolation between zoom 14 and 18 that stays flat outside
    // that range. A walk is 3 wide at zoom 5 and 14 and 6 at 18, and would be 4.5 at 16. The
    // cycling style changes cycle legs alone: 6, 6, 18 becomes a constant 8, while the walk and
    // ferry rows keep their usual widths.
    const Case cases[] = {
        {JourneyLegType::walk, false, 3, 3, 6, true},    {JourneyLegType::bus, false, 6, 6, 18, false},
        {JourneyLegType::cycle, false, 6, 6, 18, false}, {JourneyLegType::cycle, true, 8, 8, 8, false},
        {JourneyLegType::walk, true, 3, 3, 6, true},     {JourneyLegType::ferry, true, 6, 6, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(model::rawValue(c.type).toStdString() + (c.cyclingStyle ? " cycling" : ""));
        store().setMapType(c.cyclingStyle ? MapStoreType::cycling : MapStoreType::publicTransport);
        const mapkit::StyleLayer layer = m_layers->routeLayer(route(1, c.type, {{-37.8, 144.9}}));
        auto width = [&layer](double zoom) {
            return layer.expression("line-width")->evaluateNumber(mapkit::EvaluationContext{zoom}, -1);
        };
        EXPECT_EQ(width(5), c.at5);
        EXPECT_EQ(width(14), c.at14);
        EXPECT_EQ(width(18), c.at18);
        // A solid line must not have the property at all, hence the comparison with nullopt rather
        // than with an empty array.
        EXPECT_EQ(layer.property("line-dasharray"),
                  c.dashed ? std::optional(QJsonValue(QJsonArray{3, 2.5})) : std::nullopt);
        EXPECT_EQ(layer.property("line-cap"), QJsonValue("round"));
        EXPECT_EQ(layer.property("line-join"), QJsonValue("round"));
        EXPECT_EQ(layer.property("line-color"), QJsonValue("rgba(255,0,0,1)"));
    }
    // A journey of cycling legs on the public-transport map that prefers the cycling style.
    store().setMapType(MapStoreType::publicTransport);
    // The preference alone is enough: at zoom 14 the cycle leg is 8 wide, where the table above
    // gives 6 for the same map type without it.
    store().setPreferCycleStyle(true);
    const mapkit::StyleLayer cycle = m_layers->routeLayer(route(1, JourneyLegType::cycle, {{-37.8, 144.9}}));
    EXPECT_EQ(cycle.expression("line-width")->evaluateNumber(mapkit::EvaluationContext{14}, -1), 8);
}

TEST_F(JourneyLayersTest, EmptyAndRepeatedRoutesAndTheConsoleListOfLayers)
{
    start({"road-label-major"});
    m_console.clear();
    PolylineRoute empty = route(4, JourneyLegType::bus, {});
    // This copy differs from routeB in its leg type only. The type is not part of the identifier,
    // so both claim the same layer and the later one decides how it looks.
    PolylineRoute walk = routeB;
    walk.type = JourneyLegType::walk;
    m_layers->addPolylineRoutes({empty, routeB, walk});
    EXPECT_FALSE(style().sourceExists(empty.reuseIdentifier()));
    EXPECT_EQ(routeLayers(), QStringList{routeB.reuseIdentifier()}); // one line, the later settings
    // Stops 14 to 3 and 18 to 6 are those of a walk, which proves that the second entry's settings
    // replaced the tram's 6 and 18.
    EXPECT_EQ(style().layer(routeB.reuseIdentifier())->property("line-width"),
              QJsonValue(QJsonArray{"interpolate", QJsonArray{"linear"}, QJsonArray{"zoom"}, 14, 3, 18, 6}));
    EXPECT_TRUE(style().layerProperty(routeB.reuseIdentifier(), "line-dasharray"));
    // addPolylineRoutes prints the id of each style layer, one per console line and in stacking
    // order. The console was cleared after start() so that nothing earlier is mixed in.
    EXPECT_EQ(m_console.lines(), layerIds());

    // A line's source that another layer still reads cannot go: reported, and the next line goes on.
    routes(QList<PolylineRoute>{routeA, routeC});
    ASSERT_TRUE(
        style().addLayer(mapkit::StyleLayer("reader", mapkit::LayerType::Line, routeA.reuseIdentifier())));
    m_console.clear();
    routes(QList<PolylineRoute>{});
    EXPECT_EQ(m_console.lines().first(), "remove polyline error: source \"" + routeA.reuseIdentifier() +
                                             "\" is in use by layer \"reader\"");
    // A's own layer is removed before its source is tried, so it is gone although the source was
    // refused.
    EXPECT_FALSE(style().layerExists(routeA.reuseIdentifier()));
    EXPECT_FALSE(style().sourceExists(routeC.reuseIdentifier()));
}

TEST_F(JourneyLayersTest, AColourBeyondTheDisplayRangeStillNamesItsLine)
{
    start();
    // Each channel is brought into range before it is written: 1.2 becomes 255 (FF), -0.1 becomes
    // 0 (00), and 0.5 of 255 is 127.5, rounded to 128 (80). The identifier and the layer's colour
    // have to agree on this.
    const PolylineRoute vivid = route(5, JourneyLegType::bus, {{-37.8, 144.9}, {-37.81, 144.91}},
                                      QColor::fromRgbF(1.2f, -0.1f, 0.5f));
    EXPECT_TRUE(vivid.reuseIdentifier().endsWith("_#FF0080"));
    m_layers->addPolylineRoutes({vivid});
    EXPECT_EQ(style().layerProperty(vivid.reuseIdentifier(), "line-color"), QJsonValue("rgba(255,0,128,1)"));
}

TEST_F(JourneyLayersTest, AJourneyShowsItsEndsFitsThemAtOnceAndHidesTheChosenPlaceAndFavourites)
{
    start();
    m_favourites.places = {FavouritePlace{"home", "Home", std::nullopt, -37.79, 144.95, FavouriteType::home}};
    // The list was put straight into the favourites double, so the store has to be told to rebuild
    // its annotations from it.
    store().rebuildFavouriteAnnotationsItem();
    choosePlace(place("p", -37.83, 144.97));
    // Long enough for the chosen place's camera move to start and finish, so that the later check
    // on isAnimating() concerns the journey alone.
    m_scheduler.advance(1000);
    // Both markers have to be on the map first, or finding them gone after the journey is set
    // would prove nothing.
    ASSERT_EQ(m_host->managers.favouriteItemAnnotationManager->annotations().size(), 1);
    ASSERT_EQ(m_host->managers.searchDestinationResultAnnotationManager->annotations().size(), 1);

    store().setFromToCoordinates(MapStore::FromTo{place("a", -37.80, 144.95), place("b", -37.85, 144.99)});
    m_scheduler.runUntilIdle();
    const auto& ends = m_host->managers.journeyRouteAnnotationManager->annotations();
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends[0].point, (mapkit::LatLng{-37.80, 144.95}));
    EXPECT_EQ(ends[0].iconImage, "from_light");
    EXPECT_EQ(ends[1].point, (mapkit::LatLng{-37.85, 144.99}));
    // The fit is a single request without animation, padded by the host's insets, and the engine
    // is not left in flight.
    ASSERT_EQ(m_host->shown.size(), 1);
    EXPECT_FALSE(m_host->shown[0].animated);
    EXPECT_EQ(m_host->shown[0].padding, m_host->insets);
    EXPECT_FALSE(m_engine.isAnimating());
    EXPECT_TRUE(m_host->managers.searchDestinationResultAnnotationManager->annotations().isEmpty());
    EXPECT_TRUE(m_host->managers.favouriteItemAnnotationManager->annotations().isEmpty());

    // Ending the journey removes its end markers but does not by itself bring the favourites back
    // or ask for another fit.
    store().setFromToCoordinates(std::nullopt);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(m_host->managers.journeyRouteAnnotationManager->annotations().isEmpty());
    EXPECT_TRUE(m_host->managers.favouriteItemAnnotationManager->annotations().isEmpty());
    EXPECT_EQ(m_host->shown.size(), 1);
}

TEST_F(JourneyLayersTest, AChosenPlaceShowsAtOnceAndTheCameraFollowsAfterAPause)
{
    start();
    // Zoom 12 differs from the expected 15, and bearing 30 is not zero, so the test can tell that
    // the move sets the zoom and keeps the bearing.
    m_engine.setCamera({mapkit::LatLng{-37.7, 144.8}, std::nullopt, 12, 30, 0});
    choosePlace(place("p", -37.83, 144.97));
    m_scheduler.runOneTurn();
    ASSERT_EQ(m_host->managers.searchDestinationResultAnnotationManager->annotations().size(), 1);
    EXPECT_EQ(m_host->managers.searchDestinationResultAnnotationManager->annotations()[0].point,
              (mapkit::LatLng{-37.83, 144.97}));
    // The pause is 300 on the scheduler's clock: still at 299, moving at 300. A further 520 is
    // enough for the flight to end at the place.
    m_scheduler.advance(299);
    EXPECT_FALSE(m_engine.isAnimating());
    m_scheduler.advance(1);
    EXPECT_TRUE(m_engine.isAnimating());
    m_scheduler.advance(520);
    EXPECT_NEAR(m_engine.cameraState().center.latitude, -37.83, 1e-9);
    EXPECT_EQ(m_engine.cameraState().zoom, 15);
    EXPECT_EQ(m_engine.cameraState().bearing, 30);

    choosePlace(nullptr);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(m_host->managers.searchDestinationResultAnnotationManager->annotations().isEmpty());

    // Pins on the map: a chosen place, or its clearing, changes nothing.
    pins({pin(-37.9, 145.0)});
    // Lets the camera move caused by the pin finish, so that the state saved next is at rest and
    // any later difference would come from the chosen place.
    m_scheduler.advance(600);
    const mapkit::CameraState camera = m_engine.cameraState();
    choosePlace(place("q", -37.6, 144.6));
    m_scheduler.advance(1000);
    EXPECT_TRUE(m_host->managers.searchDestinationResultAnnotationManager->annotations().isEmpty());
    EXPECT_EQ(m_engine.cameraState(), camera);
}

TEST_F(JourneyLayersTest, PinsAreDrawnNewestFirstOnTopAndTheCameraShowsThem)
{
    start();
    const auto p = pin(-37.81, 144.96), q = pin(-37.82, 144.97), r = pin(-37.83, 144.98);
    m_engine.setCamera({mapkit::LatLng{-37.7, 144.8}, std::nullopt, 12, 0, 0});
    // A single pin is centred at the current zoom without a fit request. Two or more pins, as in
    // the next list, go through the host's recorded fit instead.
    pins({p});
    EXPECT_EQ(layerIds().last(), "pinOnMap");
    m_scheduler.advance(600);
    EXPECT_NEAR(m_engine.cameraState().center.latitude, -37.81, 1e-9);
    EXPECT_EQ(m_engine.cameraState().zoom, 12);
    EXPECT_TRUE(m_host->shown.isEmpty());

    pins({p, q, r});
    // The manager receives the list reversed, so p, q, r is drawn as r, q, p. The fit request
    // below still starts with p, the first of the original list.
    EXPECT_EQ(annotationIds(m_host->managers.pinOnMapAnnotationManager),
              (QStringList{r->pointAnnotation().id(), q->pointAnnotation().id(), p->pointAnnotation().id()}));
    ASSERT_EQ(m_host->shown.size(), 1);
    EXPECT_TRUE(m_host->shown[0].animated);
    EXPECT_EQ(m_host->shown[0].annotations.first().id(), p->pointAnnotation().id());

    // The same pins in another order: nothing delivered.
    style().moveLayerToTop("favouriteItem");
    pins({r, p, q});
    // Another layer was put on top as a probe. A new delivery would have moved pinOnMap back above
    // it.
    EXPECT_EQ(layerIds().last(), "favouriteItem");
    EXPECT_EQ(m_host->shown.size(), 1);

    // A favourite among several pins: the camera stays.
    auto home = std::make_shared<FavouritePinOnMapAnnotation>(mapkit::LatLng{-37.9, 145.0});
    pins({p, q, home});
    EXPECT_EQ(m_host->managers.pinOnMapAnnotationManager->annotations().size(), 3);
    EXPECT_EQ(m_host->shown.size(), 1);

    // Without a manager the move to the top is tried with no layer and reported.
    m_host->managers.pinOnMapAnnotationManager = nullptr;
    m_console.clear();
    pins({});
    EXPECT_EQ(m_console.lines(), QStringList{"Cannot move layer to top: layer \"\" does not exist"});
}

TEST_F(JourneyLayersTest, TheFavouriteThatIsTheChosenPlaceGivesWayToItsMarker)
{
    start();
    const auto h = favourite("h", -37.79, 144.95), w = favourite("w", -37.80, 144.96);
    store().setFavouriteItemsAnnotations({h, w});
    EXPECT_EQ(m_host->managers.favouriteItemAnnotationManager->annotations().size(), 2); // at once

    choosePlace(place("w", -37.80, 144.96));
    // The list is set again after the choice, and the scheduler is not run in between, so this
    // checks the filtering done when favourites are delivered.
    store().setFavouriteItemsAnnotations({h, w});
    EXPECT_EQ(annotationIds(m_host->managers.favouriteItemAnnotationManager),
              QStringList{h->pointAnnotation().id()});
}

TEST_F(JourneyLayersTest, AFilterSetsTheStyleTypeAndClearsTheSelectionThatDoesNotBelong)
{
    start();
    const int refreshesBefore = m_host->refreshes;
    struct Case {
        FilterPOIType filter;
        MapStoreType type;
        bool keepsStop;
        bool keepsCarPark;
    };
    // Parking keeps the car park and drops the stop, cycling drops both, and the other three keep
    // the stop and drop the car park.
    const Case cases[] = {
        {FilterPOIType::parking, MapStoreType::publicTransport, false, true},
        {FilterPOIType::cycling, MapStoreType::cycling, false, false},
        {FilterPOIType::petrol, MapStoreType::publicTransport, true, false},
        {FilterPOIType::public_transport, MapStoreType::publicTransport, true, false},
        {FilterPOIType::none, MapStoreType::publicTransport, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.filter).toStdString());
        const auto stop =
            std::make_shared<PointOfInterestAnnotation>(model::PointOfInterestType::bus_stop, "s");
        const auto carPark = maptest::carPark("c", -37.8, 144.9);
        selectStop(stop);
        selectParking(carPark);
        // Starts from the opposite map type, so that the filter has to change it; otherwise a
        // filter that did nothing would pass.
        store().setMapType(c.type == MapStoreType::cycling ? MapStoreType::publicTransport
                                                           : MapStoreType::cycling);
        store().setFilterActive(c.filter);
        m_scheduler.runUntilIdle();
        EXPECT_EQ(store().mapType(), c.type);
        // Shared pointers compare by address, and each round makes new objects, so a selection
        // left from an earlier round cannot pass for this one.
        EXPECT_EQ(store().selectedStop() == stop, c.keepsStop);
        EXPECT_EQ(store().selectedParking() == carPark, c.keepsCarPark);
        // n grows by one in each round: changing the selections, the map type and the filter
        // together may cost one refresh only, because the scheduler runs after all of them.
        EXPECT_EQ(m_host->refreshes, refreshesBefore + ++n);
    }
}

} // namespace

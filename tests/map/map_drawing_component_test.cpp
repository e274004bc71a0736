/*
 * Checks the standard map components from end to end, from data put in the store to the layers,
 * colours and camera of a map engine. A test adds the components, loads the map, changes the store
 * and turns the virtual-time scheduler, and only then reads the result, since drawing and style
 * loads are finished by those turns. The sample data comes from cityParking(), and the tests rely
 * on its counts and on the position of items in its list. The last test loads the QML view instead
 * and reads the engine of the map item found in it.
 */
#include "kit/ui/kit_theme.h"
#include "map/map_drawing_component.h"
#include "map/standard_map_components.h"
#include "map_drawing_fixture.h"
#include "map_view_fixture.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QFileInfo>
#include <QQuickItem>

using namespace map;
using namespace maptest;
using model::OffStreetParking;
using model::ParkingAvailabilityType;

namespace {

constexpr double centreLatitude = -37.8124517;
constexpr double centreLongitude = 144.9595111;

// Car parks around the city centre: a tight group that clusters at zoom 13, a few on their own with
// prices and states, and on-street stretches of each availability.
QList<POIParkingAnnotationPtr> cityParking()
{
    // The order is part of the contract: 0 to 5 are the group, 6 market, 7 cheap, 8 night, 9 plain
    // and 10 to 18 the streets. Tests below use positions 7 and 10 and the totals of 10 car parks
    // and 9 streets.
    QList<POIParkingAnnotationPtr> list;
    // Two rows of three, 0.0004 degrees apart: i = 4 gives row 4 / 3 = 1 and column 4 % 3 = 1. The
    // middle of the grid is thus 0.0092 north and 0.0056 west of the centre, which is where the
    // screenshot test looks for the cluster.
    for (int i = 0; i < 6; ++i)
        list.append(carPark("group" + QString::number(i), centreLatitude + 0.009 + 0.0004 * (i / 3),
                            centreLongitude - 0.006 + 0.0004 * (i % 3)));
    list.append(
        carPark("market", centreLatitude + 0.005, centreLongitude + 0.006, OffStreetParking::rate, 12.5f));
    list.append(carPark("cheap", centreLatitude - 0.003, centreLongitude - 0.007, OffStreetParking::rate, 5));
    list.append(
        carPark("night", centreLatitude - 0.011, centreLongitude + 0.006, OffStreetParking::closed, -1));
    list.append(
        carPark("plain", centreLatitude + 0.014, centreLongitude + 0.004, OffStreetParking::notprovided, -1));
    const ParkingAvailabilityType kinds[] = {ParkingAvailabilityType::vacancies,
                                             ParkingAvailabilityType::full,
                                             ParkingAvailabilityType::not_provided};
    // Three rows of three streets, with the availability chosen by column, so i = 0, 3 and 6 have
    // vacancies, 1, 4 and 7 are full and 2, 5 and 8 give none.
    for (int i = 0; i < 9; ++i) {
        auto s = street("street" + QString::number(i), centreLatitude - 0.007 + 0.003 * (i / 3),
                        centreLongitude - 0.004 + 0.004 * (i % 3), kinds[i % 3]);
        // Replaces the 0.002 degree line that street() makes by one of 0.003, still with the
        // annotation's point in its middle, so looking up that point on the map meets the line.
        s->multiPolygonPoints = QList<QList<mapkit::LatLng>>{
            {{s->pointAnnotation().point.latitude, s->pointAnnotation().point.longitude - 0.0015},
             {s->pointAnnotation().point.latitude, s->pointAnnotation().point.longitude + 0.0015}}};
        list.append(s);
    }
    return list;
}

class MapDrawingComponentTest : public MapViewFixture {
protected:
    const mapkit::Style& style() const { return m_engine.style(); }
    // Position in drawing order, where a higher index is drawn later and so on top. A missing
    // layer gives -1, so a comparison with label - 1 then expects -2, which no layer can have.
    qsizetype indexOf(const QString& layer) const { return style().layerIds().indexOf(layer); }
};

// The same checks run on the light style and again after the dark one has loaded, which shows that
// the components put their sources and layers on a new style and not just on the first.
TEST_F(MapDrawingComponentTest, PluggedIntoTheControllerItDrawsParkingAndJourneyLinesOnEveryStyleLoaded)
{
    auto& c = makeController();
    // Added before the map loads, so the components are already in place when the first style
    // arrives.
    c.addStandardComponents();
    loadMap();
    const PolylineRoute walk{
        1, {{-37.81, 144.96}, {-37.815, 144.965}}, Qt::blue, model::JourneyLegType::walk, std::nullopt};
    store().setPolylineRoutes(QList<PolylineRoute>{walk});
    store().setActiveMap(FilterPOIType::parking);
    store().setPOIParkingAnnotations(cityParking());
    m_scheduler.runUntilIdle();

    auto checkStandard = [this, &walk] {
        // An ASSERT here leaves only this lambda, and the test goes on after the call. The lambda
        // must return nothing, because these macros return without a value.
        ASSERT_TRUE(style().sourceExists("POIShapeSourceParkingIdentifier"));
        ASSERT_EQ(style().source("MyOnStreetSourceIdentifier")->features().size(), 9u);
        const qsizetype label = indexOf("road-label-major");
        EXPECT_EQ(indexOf(walk.reuseIdentifier()), label - 1);
        // Street lines under the journey line, their icon layer right above them.
        EXPECT_EQ(indexOf("ONStreetLineIdentifier"), label - 4);
        EXPECT_EQ(indexOf("ONStreetMultilineIdentifier"), label - 3);
        EXPECT_EQ(indexOf("inlineIconLayer"), label - 2);
        EXPECT_GT(indexOf("POIUnclusteredIconParkingIdentifier"), indexOf("road-label-minor"));
    };
    checkStandard();

    // The dark appearance loads another style: both are drawn again on it.
    c.setAppearance(kit::Appearance::dark);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_engine.styleUri()->name(), "standard-dark");
    checkStandard();
    // Only the off-street items are in this source: the group of 6 and the 4 single ones. The 9
    // streets have a source of their own.
    EXPECT_EQ(style().source("POIShapeSourceParkingIdentifier")->features().size(), 10u);

    // Cycling: the cycling style, the line over its safety layers, no parking.
    store().setActiveMap(FilterPOIType::cycling);
    // The change of filter loads another style, so the layer order may be read only after the
    // scheduler has run.
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_engine.styleUri()->name(), "cycling-dark");
    EXPECT_EQ(indexOf(walk.reuseIdentifier()), indexOf("bike-safety-paths") + 1);
    EXPECT_FALSE(style().sourceExists("MyOnStreetSourceIdentifier"));
    EXPECT_TRUE(m_console.lines().filter("error", Qt::CaseInsensitive).isEmpty());
}

TEST_F(MapDrawingComponentTest, ALegWithoutARouteIsDrawnInItsTypesColourForTheAppearance)
{
    auto& c = makeController();
    c.addStandardComponents();
    loadMap();
    PolylineRoute walk{
        1, {{-37.81, 144.96}, {-37.815, 144.965}}, {}, model::JourneyLegType::walk, std::nullopt};
    // Must come before the route goes into the list below, because the list takes a copy. The two
    // shades are the light and the dark one: #5A6273 is 90, 98, 115 and #A7AEBD is 167, 174, 189.
    walk.setLineColor(kit::DynamicColor{QColor("#5A6273"), QColor("#A7AEBD")});
    const PolylineRoute tram{2,
                             {{-37.815, 144.965}, {-37.82, 144.97}},
                             QColor("#FF0000"),
                             model::JourneyLegType::tram,
                             std::nullopt};
    store().setPolylineRoutes(QList<PolylineRoute>{walk, tram});
    m_scheduler.runUntilIdle();
    auto colour = [this](const PolylineRoute& route) {
        return style().layerProperty(route.reuseIdentifier(), "line-color");
    };
    EXPECT_EQ(colour(walk), QJsonValue("rgba(90,98,115,1)"));
    EXPECT_EQ(colour(tram), QJsonValue("rgba(255,0,0,1)"));

    // A change of appearance draws the lines again in its shades; a route's own colour stays.
    for (const auto& [appearance, expected] : {std::pair{kit::Appearance::dark, "rgba(167,174,189,1)"},
                                               std::pair{kit::Appearance::light, "rgba(90,98,115,1)"}}) {
        // Dark comes first and light second, so the second turn shows that the walk gets its light
        // shade back after it has been drawn in the dark one.
        c.setAppearance(appearance);
        m_scheduler.runUntilIdle();
        EXPECT_EQ(colour(walk), QJsonValue(expected));
        EXPECT_EQ(colour(tram), QJsonValue("rgba(255,0,0,1)"));
    }
}

TEST_F(MapDrawingComponentTest, ASearchAroundTheUserFitsTheCarParksWithTheControllersInsets)
{
    auto& c = makeController();
    c.addStandardComponents();
    loadMap();
    deliverPosition(centreLatitude, centreLongitude);
    m_scheduler.runUntilIdle();
    // From this start a fit that kept zoom 16 would leave the car park off screen, and one that
    // turned the map north would lose the bearing of 10 checked below.
    m_engine.setCamera({mapkit::LatLng{centreLatitude, centreLongitude}, std::nullopt, 16, 10, 0});
    // Off screen, yet near enough for the list to show it beside the user.
    const auto farAway = carPark("far", centreLatitude - 0.004, centreLongitude + 0.004);
    store().setPOIParkingAnnotations(QList<POIParkingAnnotationPtr>{farAway});
    store().setMakeNearestParkingVisible(true);
    // Lets 600 ms of virtual time pass, so that the camera is read after its move and not on the
    // way.
    m_scheduler.advance(600);

    EXPECT_EQ(m_engine.cameraState().bearing, 10) << "no direction keeps the bearing";
    // The expected camera is worked out here apart from the component: the controller's insets
    // with 100 more at the top, around both the user and the car park, at the bearing the map
    // already had.
    mapkit::EdgeInsets padding = c.currentEdgeInset();
    padding.top += 100;
    const mapkit::CameraOptions fit = m_engine.cameraFor(
        QList<mapkit::LatLng>{{centreLatitude, centreLongitude}, farAway->pointAnnotation().point}, padding,
        10.0);
    EXPECT_NEAR(m_engine.cameraState().zoom, *fit.zoom, 1e-9);
    EXPECT_TRUE(QRectF(QPointF(0, 0), m_engine.viewportSize())
                    .contains(m_engine.pointFor(farAway->pointAnnotation().point)));
}

// The parking view as the app shows it, offscreen, in both appearances.
TEST_F(MapDrawingComponentTest, ScreenshotsOfTheParkingViewInBothAppearances)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl("qrc:/Lumra/Map/LumraMapView.qml"),
                             {{"store", QVariant::fromValue<QObject*>(&store())},
                              {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                              {"services", QVariant::fromValue<QObject*>(&m_viewServices)},
                              {"availableTopSpace", 594.0}}))
        << harness.errors().toStdString();
    auto* mapItem = qobject_cast<mapkit::MapItem*>(harness.find("map-view"));
    ASSERT_TRUE(mapItem);
    // From here on the test reads the engine inside the QML item, not the fixture's m_engine,
    // which this view does not draw.
    mapkit::MapEngine& engine = mapItem->engine();
    m_scheduler.runUntilIdle();

    // Kept in a local so that the selection and the lookups below use the very objects given to
    // the store.
    const QList<POIParkingAnnotationPtr> parking = cityParking();
    store().setActiveMap(FilterPOIType::parking);
    store().setPOIParkingAnnotations(parking);
    selectParking(parking[7]); // the cheap one
    m_scheduler.runUntilIdle();
    // Fixes centre, insets, zoom and bearing after the selection has settled, so the lookups in
    // both appearances start from a known view.
    engine.setCamera({mapkit::LatLng{centreLatitude, centreLongitude}, mapkit::EdgeInsets{}, 13.6, 0, 0});
    m_scheduler.runUntilIdle();

    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        m_scheduler.runUntilIdle();
        EXPECT_EQ(engine.styleUri()->name(), dark ? "standard-dark" : "standard-light");

        // A cluster with its count, single car parks with their icons and prices, and street lines.
        const auto atGroup = engine.renderedFeaturesAt(
            engine.pointFor({centreLatitude + 0.0092, centreLongitude - 0.0056}), 12);
        ASSERT_TRUE(atGroup.ok());
        ASSERT_FALSE(atGroup.features.empty());
        // The lookup is in the middle of the two by three grid, and 6 means that the whole group
        // has been gathered into one cluster.
        EXPECT_EQ(atGroup.features.front().properties.value("point_count").toInt(), 6);
        const auto atCheap =
            engine.renderedFeaturesAt(engine.pointFor(parking[7]->pointAnnotation().point), 4);
        ASSERT_FALSE(atCheap.features.empty());
        EXPECT_EQ(atCheap.features.front().properties.value("type").toString(), "rate_selected");
        const auto atStreet =
            engine.renderedFeaturesAt(engine.pointFor(parking[10]->pointAnnotation().point), 4);
        // Looks through the features found rather than at the first, since something else may be
        // drawn over the line. Position 10 is the first street, whose kind is vacancies.
        EXPECT_TRUE(std::any_of(atStreet.features.cbegin(), atStreet.features.cend(), [](const auto& f) {
            return f.layerId == "ONStreetLineIdentifier" && f.properties.value("type") == "vacancies";
        }));

        const QString path = harness.saveScreenshot(dark ? "map-parking-dark" : "map-parking-light");
        ASSERT_FALSE(path.isEmpty());
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
    // The loop ends on dark and the theme is not part of this fixture, so light is put back for
    // the tests that follow.
    testsupport::appTheme().setIsDark(false);
}

} // namespace

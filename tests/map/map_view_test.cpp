/*
 * Shows the map view offscreen through QML and checks what ends up on its map: the style for each
 * filter and appearance, the stop markers with their icons, and the card request a mouse click
 * sends. load() sets the appearance, builds a harness and clears the recorded events; showStops()
 * must come after it, since it answers the stop query sent once the loaded map rests. The store,
 * the subjects and the virtual clock come from the fixture, so a test moves time on itself before
 * it reads a result.
 */
#include "kit/ui/kit_theme.h"
#include "map/stop_layers.h"
#include "map_view_fixture.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace maptest;

namespace {

// The map view as the map screen shows it, offscreen, with the stops of a stop answer around the
// edition's city.
class MapViewTest : public MapViewFixture {
protected:
    ~MapViewTest() override
    {
        // The view is dropped first, so the return to light, a setting shared through appTheme(),
        // starts no style load in it.
        m_harness.reset();
        testsupport::appTheme().setAppearance(kit::Appearance::light);
    }

    map::MapViewController* load(kit::Appearance appearance)
    {
        testsupport::appTheme().setAppearance(appearance);
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded = loadMapView(*m_harness);
        if (!loaded)
            return nullptr;
        m_measurement.clear();
        // Null when neither the named object nor the root's property is a controller, which
        // callers test before use.
        return qobject_cast<map::MapViewController*>(
            m_harness->find("map-view-controller")
                ? m_harness->find("map-view-controller")
                : m_harness->root()->property("controller").value<QObject*>());
    }
    // The engine inside the loaded view, not the fixture's m_engine, so pointOf() does not apply
    // to it.
    mapkit::MapEngine& map() { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"))->engine(); }

    // The stops of the area, a favourite among them and one stop's card open.
    void showStops()
    {
        rest();
        // Exactly one query is expected, so a test that loads more than once must clear
        // m_data.stops in between.
        ASSERT_EQ(m_data.stops.size(), 1);
        answerStops(readFixture("points-of-interest/map-view.json"));
        ASSERT_EQ(stopManager().annotations().size(), 16);
        const auto stops = *store().pointAnnotations();
        selectStop(stops[0]);
        m_scheduler.runUntilIdle();
    }

    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapViewTest, ShowsTheStopsOfTheAreaOnThePublicTransportStyleInBothAppearances)
{
    m_favourites.stops = {favouriteStop("2174", model::PointOfInterestType::tram_stop)};
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        const bool dark = appearance == kit::Appearance::dark;
        m_store.reset();
        m_data.stops.clear();
        auto* controller = load(appearance);
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->isViewLoaded());
        EXPECT_FALSE(controller->isRegionChanging());
        EXPECT_EQ(map().styleUri()->toString(),
                  dark ? "lumra://styles/standard-dark" : "lumra://styles/standard-light");
        EXPECT_EQ(controller->userInterfaceStyleIdentifier(), dark ? "_dark" : "_light");
        showStops();
        EXPECT_TRUE(stopIcons().contains("2174=tram_stop_favourited"));
        // showStops() selected the first stop, and the selected marker is expected at the end of
        // the list.
        EXPECT_EQ(stopIcons().last(), "19843=train_station_selected");
        EXPECT_FALSE(
            m_harness->saveScreenshot(dark ? "map-public-transport-dark" : "map-public-transport-light")
                .isEmpty());
    }

    // Switching the appearance while shown loads the other style.
    testsupport::appTheme().setAppearance(kit::Appearance::light);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(map().styleUri()->toString(), "lumra://styles/standard-light");
}

TEST_F(MapViewTest, ShowsTheCyclingStyleInBothAppearances)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        const bool dark = appearance == kit::Appearance::dark;
        // stopManager() prefers a controller made by the fixture; with none it reads the loaded
        // view.
        m_controller.reset();
        m_store = makeStore(map::MapStoreType::cycling);
        store().setActiveMap(map::FilterPOIType::cycling);
        m_scheduler.runUntilIdle();
        ASSERT_TRUE(load(appearance));
        EXPECT_EQ(map().styleUri()->toString(),
                  dark ? "lumra://styles/cycling-dark" : "lumra://styles/cycling-light");
        EXPECT_TRUE(map().style().layerExists("bike-safety-lanes"));
        EXPECT_TRUE(stopManager().annotations().isEmpty()) << "no stops under the cycling filter";
        EXPECT_FALSE(m_harness->saveScreenshot(dark ? "map-cycling-dark" : "map-cycling-light").isEmpty());
    }
}

TEST_F(MapViewTest, AClickOnAStopInTheWindowAsksForItsCard)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    showStops();
    const auto stops = *store().pointAnnotations();
    map::PointOfInterestAnnotationPtr requested;
    auto sink =
        m_stopRequests.publisher().sink([&](const map::PointOfInterestAnnotationPtr& s) { requested = s; });
    const auto& tram = stops[3]; // 2173, clear of the others
    const QPointF at = map().pointFor(tram->pointAnnotation().point);
    QTest::mouseClick(m_harness->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "2173");
    // load() emptied the events and the selection in showStops() must add none, so the click's
    // event stands alone.
    EXPECT_EQ(events(), QStringList{"tram_poi_tapped"});
}

} // namespace

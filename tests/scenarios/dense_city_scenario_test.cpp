#include "app_under_test.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include "guidance/nmea_trip_writer.h"
#include "map/clustered_parking_layers.h"
#include "map/parking_layers.h"
#include "mapkit/geojson_source.h"
#include "mapkit/map_item.h"

#include <QQuickItem>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace scenarios {
namespace {

// The car parks and stretches the map holds from the parking answer.
qsizetype parkingFeatures(mapkit::MapItem* map)
{
    if (!map)
        return 0;
    qsizetype count = 0;
    for (const char* id :
         {map::ClusteredParkingLayers::sourceIdentifier, map::ParkingLayers::onStreetSourceIdentifier}) {
        if (const auto* source = map->engine().style().source(QLatin1String(id)))
            count += qsizetype(source->features().size());
    }
    return count;
}

// The window points of the car parks whose icons the map's current frame draws.
QList<QPointF> drawnCarParks(mapkit::MapItem* map)
{
    QList<QPointF> drawn;
    if (!map)
        return drawn;
    for (const auto& layer : map->engine().frame().layers) {
        if (layer.sourceId != QLatin1String(map::ClusteredParkingLayers::sourceIdentifier))
            continue;
        for (const auto& item : layer.items) {
            if (item.iconShown)
                drawn.append(map->mapToScene(item.point));
        }
    }
    return drawn;
}

// A centre as dense as a real one: thousands of car parks and kerbside stretches in the parking answer,
// drawn on the map, and one car park tapped among them opens its card.
TEST(Scenario, ADenseCentresParkingIsDrawnAndACarParkAmongItOpens)
{
    AppUnderTest app(QStringLiteral("lumra"));
    LiveNmeaFeed& positions = app.feedPositionsLive();
    ASSERT_TRUE(app.startBackend({QStringLiteral("--density"), QStringLiteral("1")}))
        << app.error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(QStringLiteral("dense-city-parking"), [&app] { return app.window(); });
    // The phone stands at the centre, a fix a second.
    const model::Coordinate centre{app.cityLatitude(), app.cityLongitude(), -1, -1};
    int second = 0;
    QTimer fixes;
    QObject::connect(&fixes, &QTimer::timeout, [&] {
        const QDateTime when = AppUnderTest::startInstant().toUTC().addSecs(second++);
        positions.send(guidance::NmeaTripWriter::sentences(centre, when, 0, 0).toLatin1());
    });
    fixes.start(200);
    const auto map = [&app] { return app.window() ? shownMap(app.window()->contentItem()) : nullptr; };
    ASSERT_TRUE(continueAsNewGuest(s));
    ASSERT_TRUE(s.waitUntil("the map", "the map shown", [&] { return map() != nullptr; }));

    ASSERT_TRUE(s.swipe("to the last chips", "filter-chip-cycling", -200));
    ASSERT_TRUE(s.tap("parking", "filter-chip-parking"));
    ASSERT_TRUE(s.tap("the legend read", "legend-close-button"));
    // The answer around the phone: thousands where the plan alone has some sixty in the whole city. The
    // backend takes a while to write 5 MB of them; every step after that waits as a person would.
    ASSERT_TRUE(s.waitUntil(
        "the parking answer", "over 2,000 car parks and stretches on the map",
        [&] { return parkingFeatures(map()) > 2000; }, std::chrono::seconds(60)))
        << parkingFeatures(map());
    ASSERT_TRUE(s.waitUntil("the car parks drawn", "car-park icons in the map's frame",
                            [&] { return drawnCarParks(map()).size() >= 10; }));

    // The icons overlap in so dense a centre: the one drawn last, on top of the others, inside the part
    // of the map the home card leaves.
    const QRectF open(30, 140, 330, 380);
    ASSERT_TRUE(s.tapAt("tap a car park", "the car park drawn on top", [&]() -> std::optional<QPointF> {
        const QList<QPointF> drawn = drawnCarParks(map());
        const auto top =
            std::find_if(drawn.rbegin(), drawn.rend(), [&](const QPointF& p) { return open.contains(p); });
        return top == drawn.rend() ? std::nullopt : std::optional(*top);
    }));
    ASSERT_TRUE(s.see("its card", "parking-card"));
    ASSERT_TRUE(s.see("its price", "parking-card-price"));
}

} // namespace
} // namespace scenarios

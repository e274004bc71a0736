/*
 * Brings the app under test to a known state for a benchmark: started with or without positions,
 * then showing parking on the map. Failures go to stderr under the program's name, and the parking
 * count reads the map's own sources.
 */
#include "benchmark_steps.h"

#include "app_under_test.h"
#include "scenario.h"

#include "map/clustered_parking_layers.h"
#include "map/parking_layers.h"
#include "mapkit/geojson_source.h"
#include "mapkit/map_item.h"

#include <cstdio>

namespace scenarios {

bool startForBenchmark(AppUnderTest& app, const char* program, const QStringList& backendOptions,
                       Positions positions)
{
    // A live feed that is never written to: no fix ever comes.
    if (positions == Positions::none)
        app.feedPositionsLive();
    // The backend's addresses are asked for only once it has started, hence the order.
    if (app.startBackend(backendOptions) &&
        app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        return true;
    std::fprintf(stderr, "%s: the app did not start: %s\n", program, app.error().toUtf8().constData());
    return false;
}

void reportFailedSteps(const char* program, const char* what, const Scenario& scenario)
{
    std::fprintf(stderr, "%s: %s; the steps are in %s\n", program, what,
                 scenario.folder().toUtf8().constData());
}

bool showParking(Scenario& s)
{
    // Each step runs only if the one before it succeeded.
    return s.swipe("to the last chips", "filter-chip-cycling", -200) &&
           s.tap("parking", "filter-chip-parking") && s.tap("the legend read", "legend-close-button");
}

qsizetype parkingFeatures(mapkit::MapItem* map)
{
    qsizetype count = 0;
    for (const char* id :
         {map::ClusteredParkingLayers::sourceIdentifier, map::ParkingLayers::onStreetSourceIdentifier}) {
        // A source missing from the style counts as zero, like a missing map, so this can be
        // called before parking has arrived.
        const auto* source = map ? map->engine().style().source(QLatin1String(id)) : nullptr;
        count += source ? qsizetype(source->features().size()) : 0;
    }
    return count;
}

} // namespace scenarios

/*
 * Turns each region published by the map into a padded radius query for public transport stops and
 * hands the result back to the map. The map is told that a query has begun, then gets either
 * markers or a failure. The subscription and a manual retry both go through fetchPointsOfInterest,
 * which keeps one request at a time. After construction the map is reached through liveMap,
 * because it may be destroyed while this store still exists.
 */
#include "stops/stop_area_store.h"

#include "backend/poi_query_tolerance_configuration.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <algorithm>

namespace stops {

namespace {

// The zoom sent is never below this: a region at 9 is queried as 10.5, one at 14 as 14.
constexpr double minimumZoom = 10.5;

} // namespace

StopAreaStore::StopAreaStore(map::MapArea& mapArea, backend::MapDataSource& dataSource, QObject* parent)
    : QObject(parent)
    , m_map(mapArea)
    , m_mapObject(&mapArea.areaObject())
    , m_dataSource(dataSource)
{
    const QPointer<StopAreaStore> self(this);
    // The regions the map settles on under public transport, and its load-error retry there.
    m_regions = mapArea.stopRegionPublisher().publisher().sink([self](const model::MapRegion& region) {
        if (self)
            self->fetchPointsOfInterest(region);
    });
}

StopAreaStore::~StopAreaStore()
{
    m_fetchPointsOfInterestCancellable.cancel();
    m_regions.cancel();
}

void StopAreaStore::retryFetchPointsOfInterest()
{
    if (!liveMap())
        return;
    if (const auto region = m_map.visibleMapRegion())
        fetchPointsOfInterest(*region);
}

void StopAreaStore::fetchPointsOfInterest(const model::MapRegion& region)
{
    map::MapArea* area = liveMap();
    if (!area)
        return;
    area->beginRegionQuery(region);

    const qint64 searchRadius = region.searchRadius;
    // The setting multiplies the radius directly, so 0.2 widens 1000 to 1200. The cast drops any
    // fractional part of the padding.
    const auto padding =
        static_cast<qint64>(double(searchRadius) * area->queryTolerance().searchPaddingPercent());
    const qint64 radius = searchRadius + padding;
    // Ends the older query before the new one is built, so a late answer for the earlier region
    // cannot overwrite the newer stops.
    m_fetchPointsOfInterestCancellable.cancel();

    const QPointer<StopAreaStore> self(this);
    m_fetchPointsOfInterestCancellable =
        m_dataSource
            .fetchPointsOfInterest(QStringLiteral("public_transport"), region.centerCoordinate.latitude,
                                   region.centerCoordinate.longitude, radius,
                                   std::max(minimumZoom, region.zoomLevel))
            .receiveOn(rx::Scheduler::main())
            .map([](const model::StopsAnswer& answer) {
                return map::PointOfInterestAnnotation::pointAnnotationsFromData(answer);
            })
            .sink(
                [self](const QList<map::PointOfInterestAnnotationPtr>& stops) {
                    if (self)
                        self->receiveStops(stops);
                },
                [self](const rx::Completion<backend::BackendError>& completion) {
                    if (!completion.isFailure())
                        return;
                    // An answer that is no JSON reads as one without stops.
                    if (const auto* unreadable = completion.error().decodingFailure()) {
                        // Takes the same path as a successful answer, so the map receives stops
                        // here and no failure.
                        const auto none = map::PointOfInterestAnnotation::unreadableAnswer(unreadable->error);
                        if (self)
                            self->receiveStops(none);
                        return;
                    }
                    platform::Console::print(QStringLiteral("Map Store Error : ") +
                                             completion.error().description());
                    if (map::MapArea* area = self ? self->liveMap() : nullptr)
                        area->receiveFailure(completion.error());
                });
}

void StopAreaStore::receiveStops(const QList<map::PointOfInterestAnnotationPtr>& stops)
{
    if (map::MapArea* area = liveMap())
        area->receiveStops(stops);
}

} // namespace stops

#include "stops/stop_area_store.h"

#include "platform/console.h"
#include "rx/scheduler.h"

#include <algorithm>

namespace stops {

namespace {

constexpr double minimumZoom = 10.5;

} // namespace

StopAreaStore::StopAreaStore(map::MapStore& mapStore, backend::MapDataSource& dataSource, QObject* parent)
    : QObject(parent)
    , m_map(&mapStore)
    , m_dataSource(dataSource)
{
    const QPointer<StopAreaStore> self(this);
    // The regions the map settles on under public transport, and its load-error retry there.
    m_regions = mapStore.stopRegionPublisher().publisher().sink([self](const model::MapRegion& region) {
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
    if (!m_map)
        return;
    if (const auto region = m_map->mapRegion())
        fetchPointsOfInterest(*region);
}

void StopAreaStore::fetchPointsOfInterest(const model::MapRegion& region)
{
    map::MapStore* mapStore = m_map.data();
    if (!mapStore)
        return;
    mapStore->beginRegionQuery(region);

    const qint64 searchRadius = region.searchRadius;
    const auto padding = static_cast<qint64>(double(searchRadius) *
                                             mapStore->configuration().tolerance.searchPaddingPercent());
    const qint64 radius = searchRadius + padding;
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
                        const auto none = map::PointOfInterestAnnotation::unreadableAnswer(unreadable->error);
                        if (self)
                            self->receiveStops(none);
                        return;
                    }
                    platform::Console::print(QStringLiteral("Map Store Error : ") +
                                             completion.error().description());
                    if (self && self->m_map)
                        self->m_map->receiveFailure(completion.error());
                });
}

void StopAreaStore::receiveStops(const QList<map::PointOfInterestAnnotationPtr>& stops)
{
    if (!m_map)
        return;
    m_map->setPointAnnotations(stops);
    m_map->setLoadingState(map::LoadingState::loaded);
}

} // namespace stops

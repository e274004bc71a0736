/*
 * Queries the parking of a map region and shares the answer between the map and a sorted list of
 * car parks. Published regions, a new stay preset, a changed filter and outside retries all lead
 * to fetchPointsOfInterestParking(), which replaces the query in flight. Its answer becomes
 * annotations, is narrowed to the chosen kinds and goes through receiveParking() to the list, the
 * no-parking notice and the map. The map may go before this object does, so code reaches it
 * through liveMap() or after checking that.
 */
#include "parking/parking_area_store.h"

#include "backend/features_configuration.h"
#include "map/parking_kind.h"
#include "model/open_time_status.h"
#include "model/opening_hours_once.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace parking {

namespace {

// Lower bound for the zoom sent with a query: a region at 9.2 asks with 10.5, one at 14 asks with
// 14.
constexpr double minimumZoom = 10.5;
constexpr qint64 nearbyRadius = 800;
// Sent as the radius when a query is not a nearby one.
constexpr qint64 noRadius = -1;

} // namespace

ParkingAreaStore::ParkingAreaStore(map::MapArea& mapArea, backend::MapDataSource& dataSource,
                                   backend::UserLocationDataSource& usersLocationDataSource,
                                   parking::ParkingTimeStore& stay, QObject* parent)
    : QObject(parent)
    , m_map(mapArea)
    , m_mapObject(&mapArea.areaObject())
    , m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_stay(stay)
{
    // The sinks hold a guarded pointer, which reads as null once the store is destroyed, so a late
    // delivery does nothing.
    const QPointer<ParkingAreaStore> self(this);

    // The regions the map settles on under the parking layer, and its load-error retry there.
    m_cancellables.insert(
        mapArea.parkingRegionPublisher().publisher().sink([self](const model::MapRegion& region) {
            if (self)
                self->fetchPointsOfInterestParking(region, false, false);
        }));

    // Moving to the user starts the area's list afresh.
    m_cancellables.insert(mapArea.recentredPublisher().publisher().sink([self](rx::Unit) {
        if (!self)
            return;
        // The list is emptied only when one is set, which spares its observers a change from
        // nothing to an empty list.
        self->setShowNoParkingThisArea(false);
        if (self->pOIAreaOffstreetParkingAnnotations())
            self->setPOIAreaOffstreetParkingAnnotations(ParkingList());
    }));

    // A new stay preset queries the parking of the last queried region, whatever the filter.
    m_cancellables.insert(m_stay.parkingTimeTypePublisher()
                              .receiveOn(rx::Scheduler::main())
                              .sink([self](parking::ParkingTimeType) {
                                  if (!self || !self->liveMap())
                                      return;
                                  // Before a first region has been queried there is nothing to
                                  // repeat, and the preset is simply read by the next query.
                                  if (const auto region = self->m_map.lastQueriedMapRegion())
                                      self->fetchPointsOfInterestParking(*region, false, false);
                              }));
}

ParkingAreaStore::~ParkingAreaStore()
{
    // The query in flight is held apart from the subscriptions, so both have to be cancelled.
    m_fetchPOIParkingCancellable.cancel();
    m_cancellables.cancelAll();
}

void ParkingAreaStore::retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload)
{
    // m_map is a plain reference and must not be touched once the map is gone.
    if (!liveMap())
        return;
    if (const auto region = m_map.visibleMapRegion())
        fetchPointsOfInterestParking(*region, shouldUseUserPosition, forceReload);
}

void ParkingAreaStore::fetchPointsOfInterestParking(const model::MapRegion& region,
                                                    bool shouldUseUserPosition, bool forceReload)
{
    map::MapArea* area = liveMap();
    // A selected car park holds back ordinary queries, and the list and notice then stay as they
    // are; forceReload gets past this.
    if (!area || (area->selectedParking() && !forceReload))
        return;
    // The old result is cleared before the feature check, so with parking disabled the list ends
    // up empty and no notice is shown.
    setShowNoParkingThisArea(false);
    if (pOIAreaOffstreetParkingAnnotations())
        setPOIAreaOffstreetParkingAnnotations(ParkingList());
    if (!area->features().isParkingEnabled())
        return;
    area->beginRegionQuery(region);

    const std::shared_ptr<parking::ParkingFilterStore> filter = filterParkingState();
    // Read once, so that the times in the request and those given to the annotations are of the
    // same stay even if the user changes it before the answer comes.
    const parking::ParkingTimeStore::Stay stay = m_stay.currentStayToPrice();
    const QTimeZone deviceZone = m_stay.clock().timeZone();
    const QString arrival = parking::ParkingTimeStore::requestTimeText(stay.start, deviceZone);
    const QString departure = parking::ParkingTimeStore::requestTimeText(stay.end, deviceZone);

    // The position sent is the selected place if there is one, else the user's location, else the
    // region's centre.
    double latitude = region.centerCoordinate.latitude;
    double longitude = region.centerCoordinate.longitude;
    if (const auto place = area->selectedPlace()) {
        const model::Geometry g = place->geometry();
        latitude = g.latitude;
        longitude = g.longitude;
    } else if (const auto user = m_usersLocationDataSource.usersLocation().value()) {
        latitude = user->latitude;
        longitude = user->longitude;
    }

    // The flag raised below stays up until an answer or a failure is handled. A region query that
    // replaces a nearby one still in flight is therefore nearby too, even with
    // shouldUseUserPosition false. Without a known user location a query uses the visible bounds
    // and a radius of -1.
    const bool nearby = (shouldUseUserPosition || m_onInitialParkingFetching) && area->knowsUserLocation();
    const model::MapRegion::Bounds& bounds =
        nearby ? region.enLargeVisibleCoordinateBounds : region.visibleCoordinateBounds;
    const QList<QPointF> polygon = nearby ? region.visibleEnlargePolygon : region.visiblePolygon;
    if (nearby)
        m_onInitialParkingFetching = true;
    const qint64 radius = nearby ? nearbyRadius : noRadius;
    // One query counts at a time: a late answer for an earlier region must not overwrite the newer
    // one's.
    m_fetchPOIParkingCancellable.cancel();

    // The chosen parking kinds narrow what is shown; none chosen, or all, shows all.
    const QList<model::POIParkingType> kinds = filter->chosenKinds();
    // True when at least one of the map's kinds is left out. With every kind chosen no filtering
    // takes place, so an item of a kind missing from parkingKinds() is still shown.
    const bool narrows =
        !kinds.isEmpty() && std::ranges::any_of(map::parkingKinds(), [&kinds](const auto& kind) {
            return !kinds.contains(kind.type);
        });
    const QPointer<ParkingAreaStore> self(this);
    m_fetchPOIParkingCancellable =
        m_dataSource
            .fetchPOIParking(arrival, departure, latitude, longitude, radius,
                             backend::LumraApi::Bounds{bounds.ne, bounds.sw},
                             std::max(minimumZoom, region.zoomLevel), filter->heightValue())
            .receiveOn(rx::Scheduler::main())
            .map([self, polygon, stay](const model::ParkingAnswer& answer) {
                // The annotations need the map's clock, so without a map the answer becomes an
                // empty list.
                if (!self || !self->liveMap())
                    return ParkingList();
                return map::POIParkingAnnotation::pOIParkingFromData(answer, polygon, stay.start, stay.end,
                                                                     self->m_map.clock().now());
            })
            .sink(
                [self, nearby, kinds, narrows](const ParkingList& list) {
                    if (!self)
                        return;
                    // Narrowing comes before receiveParking(), so an answer holding only unchosen
                    // kinds counts as empty and raises the no-parking notice.
                    ParkingList shown = list;
                    if (narrows) {
                        shown.removeIf([&kinds](const map::POIParkingAnnotationPtr& item) {
                            return !kinds.contains(item->type());
                        });
                    }
                    self->receiveParking(shown, nearby);
                },
                [self, nearby](const rx::Completion<backend::BackendError>& completion) {
                    if (!completion.isFailure())
                        return;
                    // An answer that is no JSON reads as an area without parking.
                    if (const auto* unreadable = completion.error().decodingFailure()) {
                        if (self)
                            self->receiveParking(
                                map::POIParkingAnnotation::unreadableAnswer(unreadable->error), nearby);
                        return;
                    }
                    platform::Console::print(QStringLiteral("Map Store Error : ") +
                                             completion.error().description());
                    if (!self)
                        return;
                    // More parking than one answer carries: asking again gets the same answer, zooming
                    // in asks for less, so the map says that instead of offering a retry.
                    if (completion.error().isAnswerTooLarge())
                        self->receiveTooLarge();
                    else if (map::MapArea* area = self->liveMap())
                        area->receiveFailure(completion.error());
                    // The nearby attempt ends with a failure as well, so later region queries go
                    // back to the visible bounds.
                    self->m_onInitialParkingFetching = false;
                });
}

void ParkingAreaStore::receiveParking(const ParkingList& list, bool nearby)
{
    // The car parks: the kinds drawn as pins.
    ParkingList offStreet;
    for (const auto& item : list) {
        if (map::parkingKind(item->type()).shape == map::ParkingShape::pins)
            offStreet.append(item);
    }
    setPOIAreaOffstreetParkingAnnotations(sortParking(offStreet));
    // Tests the whole list, not the car parks: an area with only kinds not drawn as pins gives an
    // empty car-park list but no notice.
    setShowNoParkingThisArea(list.isEmpty());
    // The map's layers draw the markers (its nearest around the user).
    if (map::MapArea* area = liveMap())
        area->receiveParking(list, nearby);
    m_onInitialParkingFetching = false;
}

void ParkingAreaStore::receiveTooLarge()
{
    // More parking than one answer carries: no alert, the markers kept.
    if (map::MapArea* area = liveMap())
        area->receiveParkingTooLarge();
}

ParkingAreaStore::ParkingList ParkingAreaStore::sortParking(const ParkingList& list) const
{
    // Worked out once per car park before sorting, so the comparisons do not have to evaluate
    // opening hours.
    struct Key {
        float distance;
        float cost;
        bool pricedAndOpen;
    };
    const bool byDistance = filterParkingState()->isSortBy() == model::ParkingSortType::distance;
    const QDateTime now = m_stay.clock().now();
    const parking::ParkingTimeStore::Stay stay = m_stay.currentStay();
    const QDateTime& start = stay.start;
    const QDateTime& end = stay.end;
    // Each set of hours' status for the stay is worked out once.
    model::OpeningHoursOnce<bool> knownHours;
    const auto isOpen = [&](const QList<model::OpeningHour>& hours) {
        return knownHours
            .of(hours,
                [&](const QList<model::OpeningHour>& list) {
                    return model::openTimeStatus(start, end, list, now) == model::OpenTimeStatus::open;
                })
            .value;
    };
    QList<Key> keys;
    keys.reserve(list.size());
    for (const auto& item : list) {
        const float distance = item->eta ? item->eta->distance.value_or(0.0f) : 0.0f;
        // A negative cost counts as unpriced, and a stay that is closed or closes soon counts as
        // not open. When sorting by distance the hours are not looked at.
        const bool pricedAndOpen = !byDistance && item->cost >= 0 && isOpen(item->openingHours);
        keys.append(Key{distance, item->cost, pricedAndOpen});
    }

    QList<qsizetype> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    // By price, the priced and open come first by cost, then the rest by distance. Take A (cost 4,
    // open, 300 away), B (cost 2, open, 900), C (cost 1, closed, 100) and D (cost -1, 50): the
    // order is B, A, D, C. Full ties keep the order of the answer.
    std::stable_sort(order.begin(), order.end(), [&keys, byDistance](qsizetype i, qsizetype j) {
        const Key& a = keys[i];
        const Key& b = keys[j];
        if (byDistance)
            return a.distance != b.distance ? a.distance < b.distance : a.cost < b.cost;
        if (a.pricedAndOpen && b.pricedAndOpen)
            return a.cost != b.cost ? a.cost < b.cost : a.distance < b.distance;
        if (a.pricedAndOpen != b.pricedAndOpen)
            return a.pricedAndOpen;
        return a.distance < b.distance;
    });
    ParkingList sorted;
    sorted.reserve(list.size());
    for (const qsizetype i : order)
        sorted.append(list[i]);
    return sorted;
}

void ParkingAreaStore::resortParking()
{
    // Reorders what is already held without a query; if no list is set, an empty one is published.
    setPOIAreaOffstreetParkingAnnotations(
        sortParking(pOIAreaOffstreetParkingAnnotations().value_or(ParkingList())));
}

void ParkingAreaStore::updateParkingFilter(const std::shared_ptr<parking::ParkingFilterStore>& filter)
{
    // Compares the filters themselves, not the pointers, so a separate but equal filter causes no
    // query.
    if (!filter || *filter == *filterParkingState())
        return;
    // Must precede the query, which reads the filter from this property. The filter is adopted
    // even when a selected car park holds the query back.
    setFilterParkingState(filter);
    if (liveMap()) {
        if (const auto region = m_map.visibleMapRegion())
            fetchPointsOfInterestParking(*region, false, false);
    }
}

} // namespace parking

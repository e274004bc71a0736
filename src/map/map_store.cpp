/*
 * Turns camera changes into region queries and query answers into markers for one map. Regions
 * written by the map are debounced, checked against the last queried one and sent on the stop or
 * parking subject; whoever queries calls beginRegionQuery(), then one of the receive methods,
 * which write the markers before the loaded state. Selections, pins and the chosen place live in
 * objects handed in from outside, and the store forwards their values and changes. The stop
 * markers are computed as a stream from the stops, the filter, the selection and the favourites
 * revision.
 */
#include "map/map_store.h"

#include "kit/fatal_error.h"
#include "kit/lumra_static_content.h"
#include "map/stop_marker_icons.h"
#include "platform/console.h"
#include "platform/geodesic.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace map {

namespace {

using namespace std::chrono_literals;

constexpr auto regionDebounce = 200ms;
// Parking ignores the configured tolerance and uses this fixed distance between region centres
// instead.
constexpr double parkingRequeryMetres = 50;

model::Coordinate coordinate(double latitude, double longitude)
{
    return model::Coordinate{latitude, longitude, -1, -1};
}

} // namespace

// Writes the starting filters and map type first and subscribes last, so the subscriptions start
// from the final initial state.
MapStore::MapStore(backend::UserLocationDataSource& usersLocationDataSource, Configuration configuration,
                   MapStoreType mapType, std::shared_ptr<OfferDiscountSource> offerDiscountStore,
                   const FavouritesSource& favourites, ViewServices views, QObject* parent)
    : QObject(parent)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_configuration(configuration)
    , m_offerDiscountStore(std::move(offerDiscountStore))
    , m_favourites(favourites)
    , m_views(views)
{
    // Both filters change before the region pipeline subscribes, so it does not see the default
    // public-transport filter in this flavour.
    if (kit::LumraStaticContent::isQorinFlavour()) {
        setFilterActive(FilterPOIType::cycling);
        setLastFilterActive(FilterPOIType::cycling);
    }
    // The caller's map type stands whatever the filter is: followFilter() is not called here.
    setMapType(mapType);

    // The debounced steps run on a later turn, so they hold a guarded pointer and do nothing once
    // the store is gone.
    const QPointer<MapStore> self(this);

    // Regions, once the map has rested and only while a stop or parking layer is shown.
    m_cancellables.insert(
        rx::combineLatest(mapRegionPublisher(), filterActivePublisher())
            .compactMap([](const std::tuple<std::optional<model::MapRegion>, FilterPOIType>& pair) {
                const auto& [region, filter] = pair;
                const bool queried =
                    filter == FilterPOIType::public_transport || filter == FilterPOIType::parking;
                // compactMap drops an empty optional, so another filter, or a map without a region
                // yet, sends nothing on to the debounce.
                return queried ? region : std::nullopt;
            })
            .debounce(regionDebounce, rx::Scheduler::main())
            .removeDuplicates()
            .filter([self](const model::MapRegion& region) {
                // Duplicates are removed before this check, so a region refused here is not
                // offered again until a different one has come through.
                return self && self->shouldProceedWithPOIQueryOnMapRegionUpdate(region);
            })
            .sink([self](const model::MapRegion& region) {
                if (self)
                    self->deliverRegion(region);
            }));

    // The position flag follows the source in its own delivery.
    m_cancellables.insert(m_usersLocationDataSource.usersLocation()
                              .publisher()
                              .map([](const std::optional<model::Coordinate>& c) { return c.has_value(); })
                              .assign(this, &MapStore::setHasUserLocation));
}

MapStore& MapStore::of(MapStore* store, const char* view, const char* service)
{
    if (!store)
        kit::fatalError(QStringLiteral("%1 has no MapStore to reach its %2")
                            .arg(QLatin1String(view), QLatin1String(service)));
    return *store;
}

MapStore::~MapStore()
{
    // Cancelled explicitly while every member is still alive: the handed selections are declared
    // after m_cancellables and would otherwise be destroyed before the subscriptions end.
    reset();
    platform::Console::print("deinit MapStore");
}

bool MapStore::isCyclingMap() const
{
    return mapType() == MapStoreType::cycling || m_preferCycleStyle;
}

double MapStore::defaultZoomLevel() const
{
    return m_configuration.zoom.defaultZoomLevel();
}

std::optional<mapkit::StyleUri> MapStore::styleURLFor(kit::Appearance appearance) const
{
    const bool dark = appearance == kit::Appearance::dark;
    QString text;
    if (isCyclingMap())
        text = dark ? QStringLiteral("lumra://styles/cycling-dark")
                    : QStringLiteral("lumra://styles/cycling-light");
    else
        text = dark ? QStringLiteral("lumra://styles/standard-dark")
                    : QStringLiteral("lumra://styles/standard-light");
    return mapkit::StyleUri::fromString(text);
}

PointOfInterestAnnotationPtr MapStore::selectedStop() const
{
    return m_stopSelection.marker();
}

rx::Publisher<PointOfInterestAnnotationPtr> MapStore::selectedStopPublisher() const
{
    return m_stopSelection.publisher(this);
}

void MapStore::showStopSelection(const std::shared_ptr<StopSelection>& selection)
{
    m_stopSelection.hand(selection, selectionWillChange());
}

POIParkingAnnotationPtr MapStore::selectedParking() const
{
    return m_parkingSelection.marker();
}

rx::Publisher<POIParkingAnnotationPtr> MapStore::selectedParkingPublisher() const
{
    return m_parkingSelection.publisher(this);
}

void MapStore::showParkingSelection(const std::shared_ptr<ParkingSelection>& selection)
{
    m_parkingSelection.hand(selection, selectionWillChange());
}

QList<PinOnMapAnnotationPtr> MapStore::pins() const
{
    return m_pins.marker();
}

rx::Publisher<QList<PinOnMapAnnotationPtr>> MapStore::pinsPublisher() const
{
    return m_pins.publisher(this);
}

void MapStore::showPins(const std::shared_ptr<ShownPins>& pins)
{
    m_pins.hand(pins, selectionWillChange());
}

MapStore::LocationSearchResultPtr MapStore::selectedPlace() const
{
    return m_chosenPlace.marker();
}

rx::Publisher<MapStore::LocationSearchResultPtr> MapStore::selectedPlacePublisher() const
{
    return m_chosenPlace.publisher(this);
}

void MapStore::showChosenPlace(const std::shared_ptr<ChosenPlace>& place)
{
    m_chosenPlace.hand(place, selectionWillChange());
}

// The handed selection is shared and may outlive the store, so the callback holds a guarded
// pointer instead of this.
std::function<void()> MapStore::selectionWillChange()
{
    // What redraws on the store's changes follows a handed selection's too.
    return [self = QPointer<MapStore>(this)] {
        if (self)
            self->sendObjectWillChange();
    };
}

void MapStore::setActiveMap(FilterPOIType mapType)
{
    // The chosen filter is written first, so that whoever reacts to the change of filterActive
    // already reads the new lastFilterActive.
    setLastFilterActive(mapType);
    setFilterActive(mapType);
}

void MapStore::followFilter(FilterPOIType filter)
{
    // There is no default case, so the compiler can warn when a new filter is added without a
    // decision here. Each case sets the map type before letting selections go.
    switch (filter) {
    case FilterPOIType::cycling:
        setMapType(MapStoreType::cycling);
        m_parkingSelection.letGo();
        m_stopSelection.letGo();
        break;
    case FilterPOIType::parking:
        setMapType(MapStoreType::publicTransport);
        m_stopSelection.letGo();
        break;
    // These three keep a selected stop, even though none and petrol show no stop layer; just the
    // car park is let go.
    case FilterPOIType::none:
    case FilterPOIType::petrol:
    case FilterPOIType::public_transport:
        setMapType(MapStoreType::publicTransport);
        m_parkingSelection.letGo();
        break;
    }
}

void MapStore::reset()
{
    m_cancellables.cancelAll();
}

void MapStore::repositionWithUsersLocation()
{
    // Sent before the position is checked, so listeners hear of the tap even when the user's
    // position is unknown and the camera stays put.
    m_recentredPublisher.send(rx::Unit());
    const auto user = m_usersLocationDataSource.usersLocation().value();
    if (!user)
        return;
    QList<model::Coordinate> points;
    // The first source that exists wins and the others are ignored: with both a selected stop and
    // an open journey, the stop is the one point kept in view.
    if (const auto stop = selectedStop()) {
        const mapkit::LatLng p = stop->pointAnnotation().point;
        points.append(coordinate(p.latitude, p.longitude));
    } else if (const auto place = selectedPlace()) {
        const model::Geometry g = place->geometry();
        points.append(coordinate(g.latitude, g.longitude));
    } else if (const auto& journey = fromToCoordinates()) {
        for (const auto& end : {journey->from, journey->to}) {
            // Either end of a journey may be missing, so this adds none, one or two points.
            if (end) {
                const model::Geometry g = end->geometry();
                points.append(coordinate(g.latitude, g.longitude));
            }
        }
    }
    // An empty list is a valid request: it names the user's position alone.
    m_repositionMapForUsersLocationPublisher.send(Reposition{*user, points});
}

void MapStore::rebuildFavouriteAnnotationsItem()
{
    // Built aside and written once, so subscribers see one change and no half-filled list.
    QList<FavouriteItemAnnotationPtr> markers;
    for (const FavouritePlace& favourite : m_favourites.favouriteItems())
        markers.append(FavouriteItemAnnotation::create(favourite));
    setFavouriteItemsAnnotations(markers);
}

void MapStore::reloadFavouriteAnnotations()
{
    // The value is written back unchanged; the write itself is what makes subscribers draw the
    // pins again.
    const QList<FavouriteItemAnnotationPtr> markers = favouriteItemsAnnotations();
    setFavouriteItemsAnnotations(markers);
}

// Compares the region with the one last passed to beginRegionQuery(), not the last one published.
// The checks run from cheapest to dearest, and the first that decides ends the method.
bool MapStore::shouldProceedWithPOIQueryOnMapRegionUpdate(const model::MapRegion& region)
{
    // The user's chosen filter decides, which can differ from the layer shown while a card or
    // journey is open.
    const FilterPOIType filter = lastFilterActive();
    if (filter == FilterPOIType::cycling)
        return false;
    if (!m_lastQueriedMapRegion)
        return true;
    // Any difference in zoom is enough, however small, since it is compared exactly and without
    // regard to distance.
    if (region.zoomLevel != m_lastQueriedMapRegion->zoomLevel)
        return true;
    const double distance =
        platform::geodesicDistance(region.centerCoordinate.latitude, region.centerCoordinate.longitude,
                                   m_lastQueriedMapRegion->centerCoordinate.latitude,
                                   m_lastQueriedMapRegion->centerCoordinate.longitude);
    const double margin = double(region.searchRadius) * m_configuration.tolerance.searchPaddingPercent();
    // The two factors multiply. With a padding of 0.5 and a tolerance of 0.2, a search radius of
    // 1000 gives a margin of 500 and a required distance of 100: a move of 80 is refused for stops
    // but accepted for parking, whose threshold is 50.
    const double required = m_configuration.tolerance.requeryPaddingTolerancePercent() * margin;
    const bool parking = filter == FilterPOIType::parking;
    const double threshold = parking ? parkingRequeryMetres : required;
    // A move of exactly the threshold counts as enough.
    const bool proceed = distance >= threshold;

    using platform::Console;
    // Logged just when distance decided the matter; the early returns above print nothing. The
    // required distance printed is the configured one, even for parking.
    Console::print();
    Console::print(QStringLiteral("Distance Moved   : ") + Console::text(distance),
                   QStringLiteral("Radius           : ") + Console::text(region.searchRadius),
                   QStringLiteral("Padding          : ") + Console::text(margin),
                   QStringLiteral("Dist Reqired     : ") + Console::text(required),
                   QStringLiteral("Trigger fetching ") + (parking ? QStringLiteral("parking") : QString()) +
                       QStringLiteral(" : ") + Console::text(proceed));
    return proceed;
}

void MapStore::deliverRegion(const model::MapRegion& region)
{
    const model::Coordinate& centre = region.centerCoordinate;
    // Written as a negated range test so that a NaN coordinate, for which every comparison is
    // false, is dropped too. The limits themselves are accepted.
    if (!(centre.latitude >= -90 && centre.latitude <= 90 && centre.longitude >= -180 &&
          centre.longitude <= 180))
        return;
    // Every filter but public transport goes to parking. Cycling does not get this far, because
    // the distance check has refused it on the same turn.
    if (lastFilterActive() == FilterPOIType::public_transport)
        m_stopRegionPublisher.send(region);
    else
        m_parkingRegionPublisher.send(region);
}

void MapStore::retryRegionQuery()
{
    // Goes round the debounce, the duplicate check and the distance check, since a retry usually
    // asks for a region that has not moved.
    const auto region = mapRegion();
    if (!region)
        return;
    if (lastFilterActive() == FilterPOIType::public_transport)
        m_stopRegionPublisher.send(*region);
    else
        m_parkingRegionPublisher.send(*region);
}

void MapStore::beginRegionQuery(const model::MapRegion& region)
{
    setRegionQuery(RegionQuery::loading());
    // Remembered when the query starts, not when it succeeds, so a failed region also counts as
    // queried and a small move does not repeat it.
    m_lastQueriedMapRegion = region;
}

// One pass sorts the stops into plain, raised and selected, then joins them in that order. With
// stops A, B, C, D, raised ids B, A and D selected, the result is C, B, A, D.
QList<mapkit::PointAnnotation> MapStore::stopMarkers(const QList<PointOfInterestAnnotationPtr>& stops,
                                                     const QSet<QString>& favouriteStopIds,
                                                     const PointOfInterestAnnotationPtr& selected,
                                                     const QStringList& raisedIds)
{
    QHash<QString, qsizetype> raisedRank;
    for (qsizetype i = 0; i < raisedIds.size(); ++i)
        raisedRank.insert(raisedIds[i], i);
    QList<mapkit::PointAnnotation> markers;
    markers.reserve(stops.size() + 1);
    // One bucket per raised id, at its rank, so the raised order holds whatever order the stops
    // come in. A bucket stays empty when its stop is absent or selected.
    QList<QList<mapkit::PointAnnotation>> raised(raisedIds.size());
    std::optional<mapkit::PointAnnotation> selectedMarker;
    for (const auto& stop : stops) {
        if (!stop)
            continue;
        mapkit::PointAnnotation marker = stop->pointAnnotation();
        const bool favourite = favouriteStopIds.contains(stop->pointID());
        // Just the first stop with the selected id is lifted out; a later one with the same id is
        // drawn like any other. This comes before the rank lookup, so a selected stop that was
        // raised earlier is not drawn twice.
        if (selected && !selectedMarker && stop->pointID() == selected->pointID()) {
            marker.iconImage = selectedStopIconName(stop->type(), favourite || selected->isFavourited() ||
                                                                      selected->isOnEditing());
            marker.iconOffset = selectedStopIconOffset();
            selectedMarker = marker;
            continue;
        }
        marker.iconImage = stopIconName(stop->type(), favourite);
        marker.iconOffset = QPointF(0, 0);
        const auto rank = raisedRank.constFind(stop->pointID());
        if (rank == raisedRank.constEnd())
            markers.append(marker);
        else
            raised[*rank].append(marker);
    }
    for (const auto& lifted : raised)
        markers.append(lifted);
    // The selected stop is not in the list, for example after the map has moved away from it, so
    // its marker is made from the selection itself.
    if (!selectedMarker && selected) {
        selectedMarker = selected->pointAnnotation();
        selectedMarker->iconImage =
            stopIconName(selected->type(), favouriteStopIds.contains(selected->pointID()));
        selectedMarker->iconOffset = QPointF(0, 0);
    }
    if (selectedMarker)
        markers.append(*selectedMarker);
    return markers;
}

namespace {

using StopList = QList<PointOfInterestAnnotationPtr>;

// The same stops: as many, and every previous one among the new (by id). Answers hold thousands of
// stops, so the new ids are looked up in a set.
bool sameStops(const StopList& previous, const StopList& next)
{
    // With equal sizes and unique ids, checking one direction is enough. Order does not matter: A,
    // B and B, A count as the same stops.
    if (previous.size() != next.size())
        return false;
    QSet<QString> ids;
    ids.reserve(next.size());
    bool nextHasNone = false;
    for (const auto& marker : next) {
        if (marker)
            ids.insert(marker->pointAnnotation().id());
        else
            nextHasNone = true;
    }
    for (const auto& marker : previous) {
        // A null entry matches if the new list has a null entry too.
        if (marker ? !ids.contains(marker->pointAnnotation().id()) : !nextHasNone)
            return false;
    }
    return true;
}

} // namespace

rx::Publisher<QList<mapkit::PointAnnotation>> MapStore::stopMarkersPublisher()
{
    // The stops shown, and whether the filter is cycling (no selection then). The filter is carried
    // along: while it is being written the store still holds the old one.
    using Shown = std::pair<StopList, bool>;
    const auto shown =
        rx::combineLatest(pointAnnotationsPublisher(), filterActivePublisher())
            .map([](const std::tuple<OptionalStopList, FilterPOIType>& pair) {
                const auto& [stops, filter] = pair;
                platform::Console::print("filterType", rawValue(filter));
                // No answer yet is treated as an empty list. The cycling flag travels separately
                // because an empty list alone does not say whether a selection may be drawn.
                return Shown(filter == FilterPOIType::public_transport ? stops.value_or(StopList())
                                                                       : StopList(),
                             filter == FilterPOIType::cycling);
            })
            .removeDuplicates([](const Shown& previous, const Shown& next) {
                return previous.second == next.second && sameStops(previous.first, next.first);
            });
    // What is drawn, and which stops were let go since the stops were last drawn in the answer's order.
    struct Drawing {
        Shown shown;
        PointOfInterestAnnotationPtr selected;
        // The store's revision starts at 0, so -1 makes the first input count as a change.
        int revision = -1;
        QStringList raisedIds;
    };
    const auto drawing =
        rx::combineLatest(shown, selectedStopPublisher(), favouriteStopsRevisionPublisher())
            .scan(Drawing(), [](Drawing last,
                                const std::tuple<Shown, PointOfInterestAnnotationPtr, int>& inputs) {
                const auto& [stops, selected, revision] = inputs;
                // Under cycling the selection is treated as absent, whatever the store still
                // holds.
                const PointOfInterestAnnotationPtr current = stops.second ? nullptr : selected;
                // A new list or a new favourites revision redraws everything in the answer's
                // order, so the raised stops are forgotten, including one let go in the same step.
                if (stops != last.shown || revision != last.revision) {
                    last.raisedIds.clear();
                } else if (last.selected && (!current || current->pointID() != last.selected->pointID())) {
                    // Removed before it is appended, so each id appears once and the latest let go
                    // is on top: with A, B raised, letting A go again gives B, A.
                    last.raisedIds.removeAll(last.selected->pointID());
                    last.raisedIds.append(last.selected->pointID());
                }
                last.shown = stops;
                last.selected = current;
                last.revision = revision;
                return last;
            });
    const QPointer<MapStore> self(this);
    return drawing.map([self](const Drawing& now) {
        if (!self)
            return QList<mapkit::PointAnnotation>();
        // The routes are read as each drawing comes through; they are not one of the combined
        // inputs.
        const auto& routes = self->polylineRoutes();
        if (routes && !routes->isEmpty())
            return QList<mapkit::PointAnnotation>();
        // The ids are collected afresh for each drawing; the revision says that the favourites
        // changed, not which ones.
        QSet<QString> favouriteIds;
        for (const model::PointOfInterest& stop : self->favourites().favouritePOIItems())
            favouriteIds.insert(stop.id);
        return stopMarkers(now.shown.first, favouriteIds, now.selected, now.raisedIds);
    });
}

void MapStore::receiveFailure(const backend::BackendError& error)
{
    // Lowered before the failure is published, so whoever reacts to the failure already reads the
    // flag as false.
    setParkingAnswerTooLarge(false);
    setRegionQuery(RegionQuery::failed(error));
}

void MapStore::receiveStops(const StopList& stops)
{
    // Stops go in before the loaded state, so a reader that waits for loaded finds the new ones.
    setPointAnnotations(stops);
    setRegionQuery(RegionQuery::loaded());
}

void MapStore::receiveParking(const ParkingList& parking, bool nearby)
{
    setParkingAnswerTooLarge(false);
    setPOIParkingAnnotations(parking);
    // An empty answer does not raise the flag, since there is no nearest car park to show.
    if (!parking.isEmpty() && nearby)
        setMakeNearestParkingVisible(true);
    // Swapped here, between the markers and the loaded state, as readers of both expect.
    if (const auto selected = selectedParking()) {
        // Matched by id, since each answer brings new marker objects. When the car park is not in
        // the answer, the selection keeps its old marker.
        const auto fresh =
            std::find_if(parking.cbegin(), parking.cend(), [&selected](const POIParkingAnnotationPtr& item) {
                return item->pointID() == selected->pointID();
            });
        if (fresh != parking.cend())
            m_parkingSelection.select(*fresh);
    }
    setRegionQuery(RegionQuery::loaded());
}

void MapStore::receiveParkingTooLarge()
{
    // The earlier parking markers stay as they are. The query ends as loaded, not failed, so no
    // error alert is raised.
    setParkingAnswerTooLarge(true);
    setRegionQuery(RegionQuery::loaded());
}

} // namespace map

/*
 * Draws a journey and its surroundings on the map: the chosen place, the end markers, the route
 * lines, the pins and the favourites. The setup methods subscribe to the store's publishers and
 * leave the subscriptions in the caller's set. The callbacks fetch the store and the annotation
 * managers from the host again each time, as the store may have gone by then. They also affect one
 * another: pins hold back the chosen place, and a shown journey clears both the chosen place and
 * the favourites. A route's source and layer share one id, by which removeRoutes finds what
 * addPolylineRoutes added.
 */
#include "map/journey_layers.h"

#include "map/favourite_pin_on_map_annotation.h"
#include "map/journey_route_annotation.h"
#include "map/map_drawing_host.h"
#include "map/map_store.h"
#include "map/route_line_layer.h"
#include "map/search_destination_result_annotation.h"
#include "mapkit/map_engine.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace map {

namespace {

using namespace std::chrono_literals;

constexpr auto cameraEase = 500ms;
// The chosen place's marker shows first, then the camera follows.
constexpr auto chosenPlaceMoveDelay = 300ms;

using EndMarkers =
    std::pair<std::shared_ptr<JourneyRouteAnnotation>, std::shared_ptr<JourneyRouteAnnotation>>;
using PinList = QList<PinOnMapAnnotationPtr>;
using RouteList = QList<PolylineRoute>;

// The same pins in any order.
bool samePins(const PinList& previous, const PinList& next)
{
    if (previous.size() != next.size())
        return false;
    // Compares every pin with every other, so order does not matter: [A, B] matches [B, A], while
    // [A, B] and [A, C] differ because B finds no partner.
    return std::all_of(previous.cbegin(), previous.cend(), [&next](const PinOnMapAnnotationPtr& pin) {
        return std::any_of(next.cbegin(), next.cend(), [&pin](const PinOnMapAnnotationPtr& other) {
            return sameMarker(pin.get(), other.get());
        });
    });
}

void setAnnotations(mapkit::PointAnnotationManager* manager, QList<mapkit::PointAnnotation> annotations)
{
    // Callers pass null when there is no store, and the call then does nothing.
    if (manager)
        manager->setAnnotations(std::move(annotations));
}

// Where a new journey line goes: over the cycling map's safety layers, under the street names, else
// under the journey's end markers, else on top.
mapkit::LayerPosition routePosition(const mapkit::Style& style,
                                    const mapkit::PointAnnotationManager* journeyRouteAnnotationManager)
{
    const QStringList ids = style.layerIds();
    // Finds the first layer whose id starts with the prefix. The iterator points into ids, which
    // is const and outlives it; cend() means there is no such layer.
    auto first = [&ids](const char* prefix) {
        return std::find_if(ids.cbegin(), ids.cend(),
                            [prefix](const QString& id) { return id.startsWith(QLatin1String(prefix)); });
    };
    // The tests run in order of preference: a style with both kinds of layer puts the line above
    // the bike-safety one and never looks at the road labels.
    if (const auto bikeSafety = first("bike-safety"); bikeSafety != ids.cend())
        return mapkit::LayerPosition::above(*bikeSafety);
    if (const auto roadLabel = first("road-label"); roadLabel != ids.cend())
        return mapkit::LayerPosition::below(*roadLabel);
    if (journeyRouteAnnotationManager)
        return mapkit::LayerPosition::below(journeyRouteAnnotationManager->layerId());
    return mapkit::LayerPosition::top();
}

} // namespace

// The callbacks reach the map through m_host, so the host must outlive this object.
JourneyLayers::JourneyLayers(MapDrawingHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

// The host must already have its store: without one each of the three steps returns without
// subscribing, and nothing here tries again.
void JourneyLayers::setupJourneyRoutesSubscribers(rx::CancellableSet& cancellables)
{
    setupChosenPlaceSubscriber(cancellables);
    setupJourneyEndsSubscriber(cancellables);
    setupRouteLinesSubscriber(cancellables);
}

void JourneyLayers::setupChosenPlaceSubscriber(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    // Deliveries wait for the main scheduler and may come after this object has been destroyed;
    // the weak pointer then turns them into no-ops.
    const QPointer<JourneyLayers> self(this);
    using Marker = std::shared_ptr<SearchDestinationResultAnnotation>;
    cancellables.insert(store->selectedPlacePublisher()
                            .receiveOn(rx::Scheduler::main())
                            .map([](const MapStore::LocationSearchResultPtr& result) {
                                return SearchDestinationResultAnnotation::create(result);
                            })
                            .withPrevious()
                            .sink([self](const std::pair<std::optional<Marker>, Marker>& pair) {
                                if (!self)
                                    return;
                                MapDrawingHost& host = self->m_host;
                                MapStore* store = host.store();
                                // Pins on the map stand for the search: the chosen place waits.
                                if (store && !store->pins().isEmpty())
                                    return;
                                // The managers are asked for only while there is a store;
                                // otherwise the null manager makes the calls below do nothing.
                                mapkit::PointAnnotationManager* manager =
                                    store ? host.annotationManagers().searchDestinationResultAnnotationManager
                                          : nullptr;
                                const Marker& marker = pair.second;
                                if (!marker) {
                                    // Nothing is chosen any more, so the earlier marker is taken
                                    // off and the camera stays where it is.
                                    setAnnotations(manager, {});
                                    return;
                                }
                                setAnnotations(manager, {marker->pointAnnotation()});
                                // The closure holds the marker itself, so its point is still there
                                // after the delay even if another place has been chosen meanwhile.
                                self->m_pendingMoves.insert(
                                    rx::Scheduler::main().postAfter(chosenPlaceMoveDelay, [self, marker] {
                                        if (!self)
                                            return;
                                        mapkit::MapEngine& mapView = self->m_host.mapView();
                                        mapkit::CameraOptions camera;
                                        camera.center = marker->pointAnnotation().point;
                                        camera.zoom = selectedPOIZoomLevel;
                                        // Read when the move starts, not when the place was
                                        // chosen, so the padding fits whatever covers the map by
                                        // then.
                                        camera.padding = self->m_host.currentEdgeInset();
                                        // A running animation is stopped first, so that it does
                                        // not compete with this move for the camera.
                                        mapView.cancelAnimations();
                                        mapView.easeTo(camera, cameraEase, mapkit::AnimationCurve::EaseInOut);
                                    }));
                            }));
}

void JourneyLayers::setupJourneyEndsSubscriber(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<JourneyLayers> self(this);
    const QPointer<MapStore> weakStore(store);
    using Ends = std::optional<EndMarkers>;
    cancellables.insert(
        store->fromToCoordinatesPublisher()
            .map([self, weakStore](const std::optional<MapStore::FromTo>& fromTo) -> Ends {
                if (!fromTo || !self || !weakStore)
                    return std::nullopt;
                using Type = JourneyRouteAnnotation::PointType;
                // This step stands ahead of receiveOn, so the markers are built as the store
                // emits, with the appearance and favourites of that moment. Only the drawing waits
                // for the main scheduler.
                const QString suffix = self->m_host.userInterfaceStyleIdentifier();
                const FavouritesSource& favourites = weakStore->favourites();
                return EndMarkers{
                    JourneyRouteAnnotation::create(fromTo->from, Type::from, suffix, favourites),
                    JourneyRouteAnnotation::create(fromTo->to, Type::to, suffix, favourites)};
            })
            .withPrevious()
            .receiveOn(rx::Scheduler::main())
            .sink([self](const std::pair<std::optional<Ends>, Ends>& pair) {
                if (!self)
                    return;
                MapDrawingHost& host = self->m_host;
                MapStore* store = host.store();
                mapkit::PointAnnotationManager* manager =
                    store ? host.annotationManagers().journeyRouteAnnotationManager : nullptr;
                // The old markers go before the test for new ends, so a journey that is closed
                // leaves none behind.
                setAnnotations(manager, {});
                const Ends& ends = pair.second;
                if (!ends)
                    return;
                QList<mapkit::PointAnnotation> points;
                // Either marker may be null and is then left out, so one end can show without the
                // other.
                for (const auto& end : {ends->first, ends->second}) {
                    if (end)
                        points.append(end->pointAnnotation());
                }
                setAnnotations(manager, points);
                // A copy, because the corners added below only widen the area the camera frames.
                // They never reach the manager and so are not drawn as markers.
                QList<mapkit::PointAnnotation> inView = points;
                if (store) {
                    // Uses the routes the store holds right now; if it has none, the view is
                    // fitted to the end markers alone.
                    for (const mapkit::LatLng& corner : lineCorners(*store))
                        inView.append(mapkit::PointAnnotation(corner));
                }
                host.showAnnotations(inView, host.currentEdgeInset(), false);
                // While a journey shows, the chosen place and the favourite pins stand aside.
                if (store) {
                    setAnnotations(host.annotationManagers().searchDestinationResultAnnotationManager, {});
                    setAnnotations(host.annotationManagers().favouriteItemAnnotationManager, {});
                }
            }));
}

// Returns the south-west and north-east corners of the box around all route points. Points (-37.8,
// 144.9) and (-37.6, 144.7) give (-37.8, 144.7) and (-37.6, 144.9), so a corner need not lie on a
// route.
QList<mapkit::LatLng> JourneyLayers::lineCorners(const MapStore& store)
{
    const auto& routes = store.polylineRoutes();
    if (!routes)
        return {};
    std::optional<mapkit::LatLng> south;
    std::optional<mapkit::LatLng> north;
    for (const PolylineRoute& route : *routes) {
        for (const mapkit::LatLng& p : route.coordinates) {
            if (!south) {
                // The first point seeds both corners; starting from 0, 0 instead would stretch the
                // box to the equator and the prime meridian.
                south = north = p;
                continue;
            }
            south = mapkit::LatLng{std::min(south->latitude, p.latitude),
                                   std::min(south->longitude, p.longitude)};
            north = mapkit::LatLng{std::max(north->latitude, p.latitude),
                                   std::max(north->longitude, p.longitude)};
        }
    }
    // Routes may be present and still hold no point at all, which gives no corners either.
    if (!south)
        return {};
    return {*south, *north};
}

void JourneyLayers::setupRouteLinesSubscriber(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<JourneyLayers> self(this);
    using Routes = std::optional<RouteList>;
    cancellables.insert(store->polylineRoutesPublisher()
                            .receiveOn(rx::Scheduler::main())
                            .withPrevious()
                            .sink([self](const std::pair<std::optional<Routes>, Routes>& pair) {
                                if (!self)
                                    return;
                                // There are two optionals to undo: no delivery before this one,
                                // and a delivery without routes. Both count as an empty list.
                                const RouteList previous =
                                    pair.first ? pair.first->value_or(RouteList()) : RouteList();
                                const RouteList current = pair.second.value_or(RouteList());
                                // When routes A and B are followed by B and C, this takes off A
                                // only; the next call then updates B and adds C.
                                self->removeRoutes(previous, current);
                                self->addPolylineRoutes(current);
                                self->m_host.refreshMapStyleFromStoreIfRequired();
                                self->m_host.adjustMapboxLogoPos();
                            }));
}

void JourneyLayers::removeRoutes(const RouteList& previous, const RouteList& current)
{
    mapkit::Style& style = m_host.mapView().style();
    // Ids that are still in use are passed over below, so their sources can be given new data
    // instead of being built again.
    QSet<QString> kept;
    for (const PolylineRoute& route : current)
        kept.insert(route.reuseIdentifier());
    for (const PolylineRoute& route : previous) {
        const QString id = route.reuseIdentifier();
        if (kept.contains(id))
            continue;
        mapkit::Status removed = mapkit::Status::success();
        // The layer draws from the source of the same id, so it goes first; if its removal fails,
        // the source is left alone. An id the style does not hold counts as success.
        if (style.layerExists(id))
            removed = style.removeLayer(id);
        if (removed && style.sourceExists(id))
            removed = style.removeSource(id);
        // A failure is only written out, and the loop goes on with the next route.
        if (!removed)
            platform::Console::print(QStringLiteral("remove polyline error: ") + removed.error());
    }
}

mapkit::StyleLayer JourneyLayers::routeLayer(const PolylineRoute& route) const
{
    const MapStore* store = m_host.store();
    // Either is enough: the map is of the cycling type now, or the store prefers the cycling
    // style. Without a store the line is drawn in the ordinary style.
    const bool cyclingStyle =
        store && (store->mapType() == MapStoreType::cycling || store->preferCycleStyle());
    return routeLineLayer(route, cyclingStyle, m_host.appearance());
}

void JourneyLayers::addPolylineRoutes(const RouteList& routes)
{
    mapkit::Style& style = m_host.mapView().style();
    const MapStore* store = m_host.store();
    mapkit::Status status = mapkit::Status::success();
    for (const PolylineRoute& route : routes) {
        // A route without points is passed over and does not end the loop.
        if (route.coordinates.isEmpty())
            continue;
        const QString id = route.reuseIdentifier();
        mapkit::FeatureList line;
        line.push_back(mapkit::Feature{id, QJsonObject(), mapkit::Geometry::lineString(route.coordinates)});
        // A source already in the style keeps its place and only receives the new coordinates;
        // otherwise it is added under the route's id.
        status = style.sourceExists(id)
                     ? style.setSourceData(id, std::move(line))
                     : style.addSource(id, mapkit::GeoJsonSourceOptions{}, std::move(line));
        // The first failure ends the loop, unlike in removeRoutes: later routes are not drawn, and
        // the message after the loop reports that one error.
        if (!status)
            break;
        mapkit::StyleLayer layer = routeLayer(route);
        // The layer is replaced even when its source was kept, so that a changed map type or
        // appearance shows in the line. The old one has to go before another with the same id is
        // added.
        if (style.layerExists(id) && !(status = style.removeLayer(id)))
            break;
        const mapkit::PointAnnotationManager* ends =
            store ? m_host.annotationManagers().journeyRouteAnnotationManager : nullptr;
        // The position is worked out for each route after its old layer has gone, so it rests on
        // the layers present at that moment.
        if (!(status = style.addLayer(std::move(layer), routePosition(style, ends))))
            break;
    }
    if (!status)
        platform::Console::print(QStringLiteral("addPolylineRoutes Error: ") + status.error());
    for (const QString& id : style.layerIds())
        platform::Console::print(platform::Console::escaped(id));
}

void JourneyLayers::setupFilterPOISubscribers(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<JourneyLayers> self(this);
    cancellables.insert(store->filterActivePublisher().receiveOn(rx::Scheduler::main()).sink([self] {
        if (!self)
            return;
        // The emitted value is ignored and the filter read on delivery: if it changed again while
        // waiting for the main scheduler, the latest one is followed. The store takes up the
        // filter before the style is refreshed from it.
        if (MapStore* store = self->m_host.store())
            store->followFilter(store->filterActive());
        self->m_host.refreshMapStyleFromStoreIfRequired();
    }));
}

void JourneyLayers::setupPinOnMapAnnotationsSubscribers(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<JourneyLayers> self(this);
    // A list with the same pins as the one before, even in another order, is dropped, so it
    // neither redraws the pins nor moves the camera again.
    cancellables.insert(
        store->pinsPublisher()
            .removeDuplicates(&samePins)
            .receiveOn(rx::Scheduler::main())
            .sink([self](const PinList& pins) {
                if (!self)
                    return;
                MapDrawingHost& host = self->m_host;
                MapStore* store = host.store();
                mapkit::PointAnnotationManager* manager =
                    store ? host.annotationManagers().pinOnMapAnnotationManager : nullptr;
                // Pins [A, B, C] are handed over as [C, B, A], so the first pin of the store comes
                // last.
                QList<mapkit::PointAnnotation> reversed;
                for (auto it = pins.crbegin(); it != pins.crend(); ++it)
                    reversed.append((*it)->pointAnnotation());
                setAnnotations(manager, reversed);

                mapkit::MapEngine& mapView = host.mapView();
                // Repeated for each new list, since layers such as route lines may have been added
                // meanwhile. A failed move is only logged, and the camera steps below still run.
                const mapkit::Status moved =
                    mapView.style().moveLayerToTop(manager ? manager->layerId() : QString());
                if (!moved)
                    platform::Console::print(QStringLiteral("Cannot move layer to top: ") + moved.error());

                // A single pin is centred whatever its class, favourites included. No zoom is set,
                // unlike in the move to a chosen place.
                if (pins.size() == 1) {
                    mapkit::CameraOptions camera;
                    camera.center = pins.first()->pointAnnotation().point;
                    camera.padding = host.currentEdgeInset();
                    mapView.cancelAnimations();
                    mapView.easeTo(camera, cameraEase, mapkit::AnimationCurve::EaseInOut);
                    return;
                }
                // Favourites shown as pins spread over the city: the camera stays.
                const bool anyFavourite =
                    std::any_of(pins.cbegin(), pins.cend(), [](const PinOnMapAnnotationPtr& pin) {
                        // The class decides, not favourited(): a pin of this class that is no
                        // longer a favourite still keeps the camera in place.
                        return dynamic_cast<const FavouritePinOnMapAnnotation*>(pin.get());
                    });
                // Reached with no pins or with several. An empty list has already cleared the
                // layer and leaves the camera alone, as does a list with even one favourite among
                // ordinary pins.
                if (pins.size() >= 2 && !anyFavourite) {
                    QList<mapkit::PointAnnotation> points;
                    for (const auto& pin : pins)
                        points.append(pin->pointAnnotation());
                    host.showAnnotations(points, host.currentEdgeInset(), true);
                }
            }));
}

void JourneyLayers::setupFavouritePinOnMapAnnotationsSubscribers(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<JourneyLayers> self(this);
    // Delivered at once, so the emitted list is used, never the store's (still previous) one.
    cancellables.insert(store->favouriteItemsAnnotationsPublisher().sink(
        [self](const QList<FavouriteItemAnnotationPtr>& pins) {
            if (!self)
                return;
            MapStore* store = self->m_host.store();
            mapkit::PointAnnotationManager* manager =
                self->m_host.annotationManagers().favouriteItemAnnotationManager;
            if (!store || !manager)
                return;
            // The chosen place's own marker stands for it.
            const MapStore::LocationSearchResultPtr chosen = store->selectedPlace();
            // The match is by id and runs only when the favourites list is emitted; this
            // subscription does not itself react to a change of the chosen place.
            QList<mapkit::PointAnnotation> shown;
            for (const auto& pin : pins) {
                if (!chosen || pin->pointId() != chosen->id())
                    shown.append(pin->pointAnnotation());
            }
            // An empty list is handed over as well, so favourites that have gone do not stay on
            // the map.
            manager->setAnnotations(shown);
        }));
}

} // namespace map

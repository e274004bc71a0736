/*
 * Draws parking on the map: pins go to the clustered layers, street stretches to one GeoJSON
 * source read by two line layers and an icon layer. The setup methods subscribe to the map store:
 * list and filter lead to drawParking, a selection change to selectedParkingChanged, and a
 * visibility request to makeNearestParkingVisible. Both ways of drawing sort the markers with
 * split() and end in addOnStreetLines, which fills the source before it rebuilds the layers. The
 * last street list stays in m_onStreetLayers for the second pass of a reload. The subscriptions
 * and their handlers do nothing while the host has no store.
 */
#include "map/parking_layers.h"

#include "backend/user_location_data_source.h"
#include "kit/color_catalog.h"
#include "kit/system_color.h"
#include "map/json_text_block.h"
#include "map/map_drawing_host.h"
#include "map/map_store.h"
#include "map/map_view_extensions.h"
#include "map/parking_kind.h"
#include "map/style_color_text.h"
#include "mapkit/map_engine.h"
#include "platform/console.h"
#include "platform/geodesic.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>

namespace map {

namespace {

using namespace std::chrono_literals;
using ParkingList = QList<POIParkingAnnotationPtr>;

constexpr auto cameraEase = 500ms;
// Room kept above the fitted car parks, clear of the top of the screen.
constexpr double nearestParkingTopPadding = 100;

// Builds a style expression that reads a feature's property: get("type") gives ["get", "type"].
QJsonArray get(const char* property)
{
    return QJsonArray{QStringLiteral("get"), QString::fromLatin1(property)};
}

QString availabilityText(model::ParkingAvailabilityType type)
{
    return model::rawValue(type);
}

// A name the catalogue lacks falls back to the system label colour, so the style expression always
// receives a colour. The dynamic colour is resolved first because the style takes plain text,
// which cannot follow the appearance by itself.
QString namedColor(const char* set, kit::Appearance appearance)
{
    return styleColorText(kit::ColorCatalog::named(QString::fromLatin1(set))
                              .value_or(kit::SystemColor::label())
                              .resolved(appearance));
}

// The markers by how their kinds are drawn: pins through the clustered layers, lines as streets.
struct Split {
    ParkingList offStreet;
    ParkingList onStreet;
};

// The shape in the kind's table row decides, not the type itself, so a new kind is routed by its
// row alone. Order within each part is that of the list; entries must not be null.
Split split(const ParkingList& list)
{
    Split parts;
    for (const auto& item : list) {
        if (parkingKind(item->type()).shape == ParkingShape::pins)
            parts.offStreet.append(item);
        else
            parts.onStreet.append(item);
    }
    return parts;
}

// Below the journey lines when there are any, else below the street names, else on top.
mapkit::LayerPosition streetLinePosition(const mapkit::Style& style)
{
    // The whole list is searched for the first prefix before the second is tried. With the ids
    // "road-label-a" and "polyline-1", in that order, the result is below "polyline-1".
    const QStringList ids = style.layerIds();
    for (const char* prefix : {"polyline", "road-label"}) {
        const auto found = std::find_if(ids.cbegin(), ids.cend(), [prefix](const QString& id) {
            return id.startsWith(QLatin1String(prefix));
        });
        if (found != ids.cend())
            return mapkit::LayerPosition::below(*found);
    }
    return mapkit::LayerPosition::top();
}

// The zoom of the camera that fits the coordinates' bounds, as a fit without a direction eases to.
double fitZoom(const mapkit::MapEngine& mapView, const QList<mapkit::LatLng>& coordinates,
               const mapkit::EdgeInsets& padding)
{
    // Keeps the current bearing, since a turned map fits the same bounds at a different zoom. An
    // answer without a zoom reads as 0, the far end of the scale.
    return mapView.cameraFor(boundsOf(coordinates), padding, mapView.cameraState().bearing).zoom.value_or(0);
}

} // namespace

ParkingLayers::ParkingLayers(MapDrawingHost& host, const backend::UserLocationDataSource& location,
                             QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_location(location)
    , m_clustered(host)
{
}

// Pairs each selection with the one before it, so that the handler can tell a marker being let go
// from one being chosen. The first value has no predecessor and counts as no earlier selection.
void ParkingLayers::setupSelectedParkingSubscribers(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    // The guarded pointer reads null once this object is destroyed, so a value delivered after
    // that is dropped.
    const QPointer<ParkingLayers> self(this);
    cancellables.insert(
        store->selectedParkingPublisher()
            .withPrevious()
            .receiveOn(rx::Scheduler::main())
            .sink(
                [self](
                    const std::pair<std::optional<POIParkingAnnotationPtr>, POIParkingAnnotationPtr>& pair) {
                    // Two checks in one: whether there was an earlier value at all, and whether
                    // that value held a marker.
                    if (self)
                        self->selectedParkingChanged(pair.first && *pair.first, pair.second != nullptr);
                }));
}

// Combines the list with the filter so that a change of either redraws. Under another filter, or
// before there is a list, the result is an empty list, which clears what was drawn.
void ParkingLayers::setupPOIParkingAnnotationsSubscribers(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<ParkingLayers> self(this);
    cancellables.insert(
        rx::combineLatest(store->pOIParkingAnnotationsPublisher(), store->filterActivePublisher())
            .map([](const std::tuple<MapStore::OptionalParkingList, FilterPOIType>& latest) {
                const auto& [list, filter] = latest;
                return filter == FilterPOIType::parking ? list.value_or(ParkingList()) : ParkingList();
            })
            // An answer that would draw exactly the same is not drawn again.
            .removeDuplicates(&POIParkingAnnotation::sameDrawnContent)
            .receiveOn(rx::Scheduler::main())
            .sink([self](const ParkingList& list) {
                if (self)
                    self->drawParking(list);
            }));
}

// There is no hop to the main scheduler here, unlike in the other two subscriptions. A false is
// ignored, so only a request to show moves the camera.
void ParkingLayers::setUpMakeNearestParkingVisiblePublisher(rx::CancellableSet& cancellables)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const QPointer<ParkingLayers> self(this);
    cancellables.insert(store->makeNearestParkingVisiblePublisher().sink([self](bool visible) {
        if (self && visible)
            self->makeNearestParkingVisible();
    }));
}

void ParkingLayers::drawParking(const ParkingList& list)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    // The filter is read again because it may have changed between the sending of the list and its
    // arrival on the main scheduler. Empty lists then clear both the pins and the lines.
    if (store->filterActive() != FilterPOIType::parking) {
        m_clustered.addPOIs(ParkingList());
        addOnStreetLines(ParkingList());
        return;
    }
    const Split parts = split(list);
    m_clustered.addPOIs(parts.offStreet);
    // Kept for the deferred pass of reloadPOIParking, which draws whatever this holds when it
    // runs.
    m_onStreetLayers = parts.onStreet;
    addOnStreetLines(parts.onStreet);
}

// Redraws from the store's present list, bypassing the duplicate check of the subscription. This
// is what shows a changed selection, where the list itself is the same. With no list or another
// filter, the map is left as it is.
void ParkingLayers::reloadPOIParking()
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    const auto list = store->pOIParkingAnnotations();
    if (!list || store->filterActive() != FilterPOIType::parking)
        return;
    const Split parts = split(*list);
    m_clustered.addPOIs(parts.offStreet);
    m_onStreetLayers = parts.onStreet;
    addOnStreetLines(parts.onStreet);
    if (m_onStreetLayers.isEmpty())
        return;
    // Once more on the next turn, with whatever is drawn then; nothing once the store is gone.
    const QPointer<ParkingLayers> self(this);
    const QPointer<MapStore> weakStore(store);
    rx::Scheduler::main().post([self, weakStore] {
        if (self)
            self->addOnStreetLines(weakStore ? self->m_onStreetLayers : ParkingList());
    });
}

void ParkingLayers::selectedParkingChanged(bool hadSelection, bool hasSelection)
{
    MapStore* store = m_host.store();
    if (!store)
        return;
    // Only letting a marker go moves the camera back to the selected place. Going from one marker
    // to another passes true for both flags and just redraws.
    if (hadSelection && !hasSelection) {
        if (const auto place = store->selectedPlace()) {
            const model::Geometry g = place->geometry();
            mapkit::MapEngine& mapView = m_host.mapView();
            // Only the centre and the padding are set; zoom and bearing are left out of the
            // request.
            mapkit::CameraOptions camera;
            camera.center = mapkit::LatLng{g.latitude, g.longitude};
            camera.padding = m_host.currentEdgeInset();
            mapView.cancelAnimations();
            mapView.easeTo(camera, cameraEase, mapkit::AnimationCurve::EaseInOut);
        }
    }
    // The selected stretch carries an extra icon feature, so the source must be rebuilt even
    // though the list has not changed.
    if (store->filterActive() == FilterPOIType::parking)
        reloadPOIParking();
}

// Moves the camera to show the user with the nearest car parks, or leaves it alone when one is
// already on screen. Needs both a store and a known user position. Street stretches are dropped
// first, as only kinds drawn as pins count as car parks here.
void ParkingLayers::makeNearestParkingVisible()
{
    MapStore* store = m_host.store();
    const auto user = m_location.usersLocation().value();
    if (!store || !user)
        return;
    ParkingList carParks = store->pOIParkingAnnotations().value_or(ParkingList());
    carParks.removeIf([](const POIParkingAnnotationPtr& item) {
        return parkingKind(item->type()).shape != ParkingShape::pins;
    });

    // Distances are worked out once, in list order, and the sort below moves indices only.
    // Distances of 300, 100 and 200 give the order 1, 2, 0; equal distances keep their list order.
    QList<double> distances;
    distances.reserve(carParks.size());
    for (const auto& carPark : carParks) {
        const mapkit::LatLng p = carPark->pointAnnotation().point;
        distances.append(
            platform::geodesicDistance(user->latitude, user->longitude, p.latitude, p.longitude));
    }
    QList<qsizetype> order(carParks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&distances](qsizetype a, qsizetype b) { return distances[a] < distances[b]; });

    mapkit::MapEngine& mapView = m_host.mapView();
    // A local copy, so the extra room applies to this fit alone: a top inset of 20 becomes 120.
    mapkit::EdgeInsets padding = m_host.currentEdgeInset();
    padding.top += nearestParkingTopPadding;
    const mapkit::LatLng userPoint{user->latitude, user->longitude};
    // A car park on screen is enough, unless the map is too far out for the list to show car parks.
    const QRectF bounds(QPointF(0, 0), mapView.viewportSize());
    // The test takes the full viewport without the padding, so a car park under a padded edge also
    // counts as on screen. A zoom exactly at the limit does not pass, matching the <= in the loop
    // below.
    if (mapView.cameraState().zoom > MapStore::parkingListZoomLevel) {
        for (const auto& carPark : carParks) {
            if (bounds.contains(mapView.pointFor(carPark->pointAnnotation().point)))
                return;
        }
    }
    // The user and the nearest car parks, as many as fit without going out to where the list asks the
    // user to zoom in; when not even the nearest fits beside the user, that car park alone.
    QList<mapkit::LatLng> coordinates{userPoint};
    // Grows the set from the nearest outwards and stops at the first car park that pushes the fit
    // to the limit or below. With a limit of 12, say, fits of 15, 13 and 11.5 keep the user and
    // the first two. If the first already gives 11.5, the set still holds only the user and is
    // replaced by that car park.
    for (const qsizetype i : order) {
        QList<mapkit::LatLng> more = coordinates;
        more.append(carParks[i]->pointAnnotation().point);
        if (fitZoom(mapView, more, padding) <= MapStore::parkingListZoomLevel) {
            if (coordinates.size() == 1)
                coordinates = {more.last()};
            break;
        }
        coordinates = std::move(more);
    }
    // Without any car parks the loop does not run, and the camera is fitted to the user's point
    // alone.
    m_host.setVisibleCoordinates(coordinates, padding, std::nullopt, mapkit::AnimationCurve::Linear);
}

// Turns each stretch into a line feature and adds a point feature for the selected one. A stretch
// without geometry yields no line but can still yield the point.
mapkit::FeatureList ParkingLayers::onStreetFeatures(const ParkingList& items) const
{
    const MapStore* store = m_host.store();
    const POIParkingAnnotationPtr selected = store ? store->selectedParking() : nullptr;
    mapkit::FeatureList features;
    features.reserve(std::size_t(items.size()));
    // A stretch's properties take a handful of values: each is made once and shared.
    std::map<std::pair<model::ParkingAvailabilityType, bool>, QJsonObject> lineProperties;
    // The identifiers from one block, a few allocations fewer for each.
    JsonTextBlock identifiers;
    identifiers.reserve(items.size());
    for (const auto& item : items)
        identifiers.add(QLatin1String("onstreet_"), item->pointID());
    identifiers.finish();
    qsizetype index = 0;
    for (const auto& item : items) {
        // Counted for every item, drawn or not, because identifiers holds one entry per item.
        // Counting only drawn stretches would give the later ones the wrong identifier.
        const qsizetype identifier = index++;
        mapkit::Geometry geometry;
        if (item->multiPolygonPoints3D)
            geometry = mapkit::Geometry::multiPolygon(*item->multiPolygonPoints3D);
        else if (item->multiPolygonPoints)
            geometry = mapkit::Geometry::multiLineString(*item->multiPolygonPoints);
        if (geometry.type != mapkit::GeometryType::Empty) {
            // The properties are built only when this pair of availability and multiline flag is
            // met for the first time; later stretches copy the JSON object, which Qt shares
            // implicitly.
            auto [shared, made] =
                lineProperties.try_emplace({item->parkingAvailabilityType, item->isMultiline});
            if (made)
                shared->second =
                    QJsonObject{{QStringLiteral("type"), availabilityText(item->parkingAvailabilityType)},
                                {QStringLiteral("isMultiline"), item->isMultiline},
                                {QStringLiteral("isInlinePoint"), false}};
            features.push_back(
                mapkit::Feature{identifiers.at(identifier), shared->second, std::move(geometry)});
        }
        // Compared by identifier and not by pointer, so the selection is still found when the list
        // holds another object for the same stretch. The isInlinePoint flag keeps this feature out
        // of the line layers, and the "_selected" ending picks its icon in inlineIconName.
        if (selected && selected->pointID() == item->pointID()) {
            features.push_back(mapkit::Feature{
                QStringLiteral("subOnStreet_") + item->pointID(),
                QJsonObject{{QStringLiteral("type"),
                             availabilityText(item->parkingAvailabilityType) + QStringLiteral("_selected")},
                            {QStringLiteral("isInlinePoint"), true}},
                mapkit::Geometry::point(item->pointAnnotation().point)});
        }
    }
    return features;
}

// An empty list also runs through here: it empties the source, and the layers then have nothing to
// draw.
void ParkingLayers::addOnStreetLines(const ParkingList& items)
{
    mapkit::Style& style = m_host.mapView().style();
    const QString sourceId = QLatin1String(onStreetSourceIdentifier);
    // The drawn stretches go before their successors are made, which take their memory rather than
    // the heap's fresh pages; nothing is drawn in between.
    if (style.sourceExists(sourceId))
        style.setSourceData(sourceId, {});
    mapkit::FeatureList features = onStreetFeatures(items);
    // The first drawing creates the source; later ones replace its data. The layers read from this
    // source, so a failure here ends the drawing before they are touched.
    const mapkit::Status drawn =
        style.sourceExists(sourceId)
            ? style.setSourceData(sourceId, std::move(features))
            : style.addSource(sourceId, mapkit::GeoJsonSourceOptions{}, std::move(features));
    if (!drawn)
        return;
    configStreetLineLayer(style, sourceId, false);
    configStreetLineLayer(style, sourceId, true);
    // Comes after the line layers, since it places itself above a layer already in the style.
    configInLineIcon(style, sourceId);
}

// A match expression: pairs of value and colour, then a closing fallback. The "not provided"
// colour stands both as a pair and as the fallback, so an unlisted type is coloured the same way.
QJsonValue ParkingLayers::streetColor(kit::Appearance appearance)
{
    const QString notProvided = namedColor("not_provided", appearance);
    return QJsonArray{QStringLiteral("match"),
                      get("type"),
                      availabilityText(model::ParkingAvailabilityType::vacancies),
                      namedColor("availability_likely", appearance),
                      availabilityText(model::ParkingAvailabilityType::full),
                      namedColor("busy", appearance),
                      availabilityText(model::ParkingAvailabilityType::not_provided),
                      notProvided,
                      notProvided};
}

// Three availabilities with two suffixes give six pairs of label and icon, followed by the
// fallback. The suffix goes on both halves, so a label ending in "_selected" leads to an icon name
// with the same ending.
QJsonValue ParkingLayers::inlineIconName()
{
    QJsonArray expression{QStringLiteral("match"), get("type")};
    const std::pair<model::ParkingAvailabilityType, model::OnStreetParking> icons[] = {
        {model::ParkingAvailabilityType::vacancies, model::OnStreetParking::availabilityLikely},
        {model::ParkingAvailabilityType::full, model::OnStreetParking::busy},
        {model::ParkingAvailabilityType::not_provided, model::OnStreetParking::notprovidedOnStreet}};
    for (const QString& suffix : {QString(), QStringLiteral("_selected")}) {
        for (const auto& [availability, icon] : icons) {
            expression.append(availabilityText(availability) + suffix);
            expression.append(model::rawValue(icon) + suffix);
        }
    }
    expression.append(model::rawValue(model::OnStreetParking::notprovidedOnStreet) +
                      QStringLiteral("_selected"));
    return expression;
}

// Called once per value of isMultiline, which picks the layer's id, its features and its width.
// Single lines grow from 4 at zoom 14 to 12 at zoom 18, so 8 at zoom 16; multiline ones stay at 4.
void ParkingLayers::configStreetLineLayer(mapkit::Style& style, const QString& sourceID, bool isMultiline)
{
    const QString id =
        QLatin1String(isMultiline ? onStreetMultilineLayerIdentifier : onStreetLineLayerIdentifier);
    mapkit::StyleLayer layer(id, mapkit::LayerType::Line, sourceID);
    layer.setFilter(QJsonArray{QStringLiteral("all"),
                               QJsonArray{QStringLiteral("=="), get("isMultiline"), isMultiline},
                               QJsonArray{QStringLiteral("=="), get("isInlinePoint"), false}});
    layer.setProperties(QJsonObject{
        {QStringLiteral("line-color"), streetColor(m_host.appearance())},
        {QStringLiteral("line-width"),
         QJsonArray{QStringLiteral("interpolate"), QJsonArray{QStringLiteral("linear")},
                    QJsonArray{QStringLiteral("zoom")}, 14, 4, 18, isMultiline ? 4 : 12}},
        {QStringLiteral("line-cap"), QStringLiteral("round")},
        {QStringLiteral("line-join"), QStringLiteral("round")},
    });

    auto fail = [](const mapkit::Status& status) {
        platform::Console::print(QStringLiteral("configStreetLineLayer error: ") + status.error());
    };
    // The layer is replaced, not updated, so each drawing takes up the current appearance and a
    // fresh position relative to the journey lines. Layer ids are unique in a style, so the old
    // one must go first.
    if (style.layerExists(id)) {
        if (const mapkit::Status removed = style.removeLayer(id); !removed)
            return fail(removed);
    }
    if (const mapkit::Status added = style.addLayer(std::move(layer), streetLinePosition(style)); !added)
        fail(added);
}

void ParkingLayers::configInLineIcon(mapkit::Style& style, const QString& sourceID)
{
    const QString id = QLatin1String(inlineIconLayerIdentifier);
    mapkit::StyleLayer layer(id, mapkit::LayerType::Symbol, sourceID);
    layer.setFilter(QJsonArray{QStringLiteral("=="), get("isInlinePoint"), true});
    // Overlap is allowed so that the selected stretch's icon is not hidden when it collides with
    // other symbols.
    layer.setProperties(QJsonObject{{QStringLiteral("icon-image"), inlineIconName()},
                                    {QStringLiteral("icon-allow-overlap"), true}});

    auto fail = [](const mapkit::Status& status) {
        platform::Console::print(QStringLiteral("inlineIconError error: ") + status.error());
    };
    if (style.layerExists(id)) {
        if (const mapkit::Status removed = style.removeLayer(id); !removed)
            return fail(removed);
    }
    // Read after the old icon layer is removed, so that layer cannot be chosen as its own anchor.
    // The search runs from the end to find the last id starting with "ONStreet"; when there is
    // none, no icon layer is added.
    const QStringList ids = style.layerIds();
    const auto last = std::find_if(ids.crbegin(), ids.crend(),
                                   [](const QString& l) { return l.startsWith(QLatin1String("ONStreet")); });
    if (last == ids.crend())
        return;
    if (const mapkit::Status added = style.addLayer(std::move(layer), mapkit::LayerPosition::above(*last));
        !added)
        fail(added);
}

} // namespace map

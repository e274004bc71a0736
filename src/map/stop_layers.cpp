#include "map/stop_layers.h"

#include "kit/lumra_ui_image.h"
#include "map/map_store.h"
#include "mapkit/map_engine.h"
#include "model/parking_kinds.h"
#include "platform/console.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>
#include <QSet>

namespace map {

namespace {

using StopList = QList<PointOfInterestAnnotationPtr>;
using Images = QList<std::pair<QString, QImage>>;

// The same stops: as many, and every previous one among the new (by id). Answers hold thousands of
// stops, so the new ids are looked up in a set.
bool sameStops(const StopList& previous, const StopList& next)
{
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
        if (marker ? !ids.contains(marker->pointAnnotation().id()) : !nextHasNone)
            return false;
    }
    return true;
}

qsizetype indexOfId(const QList<mapkit::PointAnnotation>& annotations, const QString& id)
{
    for (qsizetype i = 0; i < annotations.size(); ++i)
        if (annotations[i].id() == id)
            return i;
    return -1;
}

void removeId(QList<mapkit::PointAnnotation>& annotations, const QString& id)
{
    annotations.removeIf([&](const mapkit::PointAnnotation& a) { return a.id() == id; });
}

// Draws one stop list (see the class comment).
void drawStops(MapStore& store, const StopList& list)
{
    mapkit::PointAnnotationManager* manager = store.pointAnnotationManager;
    const auto& routes = store.polylineRoutes();
    if (routes && !routes->isEmpty()) {
        if (manager)
            manager->setAnnotations({});
        return;
    }
    PointOfInterestAnnotationPtr selected = store.selectedAnnotation();
    if (store.filterActive() == FilterPOIType::cycling)
        selected = nullptr;

    const QList<model::PointOfInterest> favouriteStops = store.favourites().favouritePOIItems();
    QSet<QString> favouriteIds;
    for (const model::PointOfInterest& stop : favouriteStops)
        favouriteIds.insert(stop.id);

    for (const auto& marker : list)
        marker->pointAnnotation().iconImage =
            StopLayers::iconName(marker->type(), favouriteIds.contains(marker->pointID()));

    if (manager) {
        QList<mapkit::PointAnnotation> annotations;
        annotations.reserve(list.size() + 1);
        for (const auto& marker : list)
            annotations.append(marker->pointAnnotation());
        if (selected) {
            const bool drawn = std::any_of(list.begin(), list.end(), [&](const auto& marker) {
                return sameMarker(marker.get(), selected.get());
            });
            // The stop whose card is open stays on the map.
            if (!drawn)
                annotations.append(selected->pointAnnotation());
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list[i]->pointID() == selected->pointID()) {
                    annotations[i].iconImage =
                        StopLayers::selectedIconName(list[i]->type(), list[i]->isFavourited());
                    annotations[i].iconOffset = StopLayers::selectedIconOffset();
                    break;
                }
            }
        }
        manager->setAnnotations(std::move(annotations));
    }

    for (const model::PointOfInterest& stop : favouriteStops) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& m) { return m->pointID() == stop.id; });
        if (it == list.end())
            continue;
        (*it)->setIsFavourited(true);
        // The selection moves to the fresh marker, whose flag is now right; the selection pipeline
        // redraws it.
        if (selected && selected->pointID() == stop.id)
            store.setSelectedAnnotation(*it);
    }
}

void drawSelection(MapDrawingHost& host, MapStore& store, const PointOfInterestAnnotationPtr& old,
                   const PointOfInterestAnnotationPtr& current)
{
    mapkit::PointAnnotationManager* manager = store.pointAnnotationManager;
    QList<mapkit::PointAnnotation> annotations =
        manager ? manager->annotations() : QList<mapkit::PointAnnotation>();
    bool changed = false;

    if (old) {
        const QString oldId = old->pointAnnotation().id();
        const bool found = indexOfId(annotations, oldId) >= 0;
        old->pointAnnotation().iconOffset = QPointF(0, 0);
        old->pointAnnotation().iconImage = StopLayers::iconName(old->type(), old->isFavourited());
        if (!current || current->pointID() != old->pointID())
            old->setIsOnEditing(false);
        if (found) {
            removeId(annotations, oldId);
            annotations.append(old->pointAnnotation());
            changed = true;
        }
        if (!current) {
            if (const auto& place = store.selectedSearchResult()) {
                const model::Geometry g = place->geometry();
                host.easeToCentre(mapkit::LatLng{g.latitude, g.longitude},
                                        host.currentEdgeInset());
            }
        }
    }

    if (current) {
        const QString id = current->pointAnnotation().id();
        const qsizetype index = indexOfId(annotations, id);
        if (index >= 0) {
            mapkit::PointAnnotation entry = annotations[index];
            removeId(annotations, id);
            entry.iconImage = StopLayers::selectedIconName(current->type(),
                                                           current->isFavourited() || current->isOnEditing());
            entry.iconOffset = StopLayers::selectedIconOffset();
            annotations.append(entry);
            changed = true;
        }
    }

    if (manager && changed)
        manager->setAnnotations(std::move(annotations));
}

} // namespace

QString StopLayers::iconName(model::PointOfInterestType type, bool favourited)
{
    return model::rawValue(type) + (favourited ? QStringLiteral("_favourited") : QString());
}

QString StopLayers::selectedIconName(model::PointOfInterestType type, bool favourited)
{
    return model::rawValue(type) +
           (favourited ? QStringLiteral("_selected_favourited") : QStringLiteral("_selected"));
}

QPointF StopLayers::selectedIconOffset()
{
    return QPointF(0, -highlightPinSize.height() / 2);
}

void StopLayers::setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables)
{
    if (step == SetUpStep::stopMarkers)
        setupPOIAnnotationsSubscribers(host, cancellables);
    else if (step == SetUpStep::selectedStop)
        setupSelectedAnnotationSubscribers(host, cancellables);
}

void StopLayers::mapDidLoad(MapDrawingHost& host, MapLoadedStep step)
{
    if (step != MapLoadedStep::markerImages)
        return;
    setupMapboxPOIs(host);
    setupMapboxFavouritePOIs(host);
}

bool StopLayers::registerImages(MapDrawingHost& host, const Images& images)
{
    for (const auto& [name, image] : images) {
        const mapkit::Status status = m_registrar ? m_registrar(name, image)
                                                  : host.mapView().style().addImage(name, image, false);
        if (!status.ok()) {
            platform::Console::print(QStringLiteral("Load style error: ") + status.error());
            return false;
        }
    }
    return true;
}

void StopLayers::setupMapboxPOIs(MapDrawingHost& host)
{
    using Image = kit::LumraUIImage;
    const QString selected = QStringLiteral("_selected");
    Images images;
    for (model::PointOfInterestType type : model::allPointOfInterestTypes()) {
        images.append({model::rawValue(type), Image::TransportType::mapImage(type, false)});
        images.append(
            {model::rawValue(type) + selected, Image::TransportType::mapImageSelected(type, false)});
    }
    for (model::OnStreetParking state : model::allOnStreetParkings()) {
        images.append({model::rawValue(state), Image::ParkingLegend::icon(state)});
        images.append({model::rawValue(state) + selected, Image::TransportType::mapImageSelected(state)});
    }
    for (model::OffStreetParking state : model::allOffStreetParkings()) {
        images.append({model::rawValue(state), Image::TransportType::mapImage(state)});
        images.append({model::rawValue(state) + selected, Image::TransportType::mapImageSelected(state)});
    }
    registerImages(host, images);
}

void StopLayers::setupMapboxFavouritePOIs(MapDrawingHost& host)
{
    using Image = kit::LumraUIImage;
    Images images;
    for (model::PointOfInterestType type : model::allPointOfInterestTypes())
        images.append({iconName(type, true), Image::TransportType::mapImage(type, true)});
    for (model::PointOfInterestType type : model::allPointOfInterestTypes())
        images.append({selectedIconName(type, true), Image::TransportType::mapImageSelected(type, true)});
    registerImages(host, images);
}

void StopLayers::setupPOIAnnotationsSubscribers(MapDrawingHost& host,
                                                rx::CancellableSet& cancellables)
{
    MapStore* store = host.store();
    if (!store)
        return;
    const std::weak_ptr<int> alive = m_alive;
    const QPointer<MapStore> madeFrom(store);
    cancellables.insert(rx::combineLatest(store->pointAnnotationsPublisher(), store->filterActivePublisher())
                            .map([](const std::tuple<MapStore::OptionalStopList, FilterPOIType>& pair) {
                                const auto& [stops, filter] = pair;
                                platform::Console::print("filterType", rawValue(filter));
                                return filter == FilterPOIType::public_transport ? stops.value_or(StopList())
                                                                                 : StopList();
                            })
                            .removeDuplicates(&sameStops)
                            .receiveOn(rx::Scheduler::main())
                            .sink([alive, madeFrom](const StopList& list) {
                                if (!alive.expired() && madeFrom)
                                    drawStops(*madeFrom, list);
                            }));
}

void StopLayers::setupSelectedAnnotationSubscribers(MapDrawingHost& host,
                                                    rx::CancellableSet& cancellables)
{
    MapStore* store = host.store();
    if (!store)
        return;
    const std::weak_ptr<int> alive = m_alive;
    MapDrawingHost* owner = &host;
    cancellables.insert(store->selectedAnnotationPublisher()
                            .withPrevious(PointOfInterestAnnotationPtr())
                            .receiveOn(rx::Scheduler::main())
                            .sink([alive, owner](const std::pair<std::optional<PointOfInterestAnnotationPtr>,
                                                                 PointOfInterestAnnotationPtr>& pair) {
                                // The host owns the layers: alive, it is too.
                                if (alive.expired() || !owner->store())
                                    return;
                                drawSelection(*owner, *owner->store(), pair.first.value_or(nullptr),
                                              pair.second);
                            }));
}

} // namespace map

/*
 * Feeds the map's stop markers and the images they are drawn with, and moves the camera when a
 * stop is deselected. The host drives it in steps: setUp subscribes to the store's publishers, one
 * per matching step, and mapDidLoad registers the images once the marker image step is reached.
 * Other steps are ignored. The subscriptions live in the caller's cancellable set, and their
 * closures check a weak token before they touch the host.
 */
#include "map/stop_layers.h"

#include "kit/lumra_ui_image.h"
#include "map/map_store.h"
#include "mapkit/map_engine.h"
#include "model/parking_kinds.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace map {

namespace {

using Images = QList<std::pair<QString, QImage>>;

} // namespace

void StopLayers::setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables)
{
    if (step == SetUpStep::stopMarkers)
        setupPOIAnnotationsSubscribers(host, cancellables);
    else if (step == SetUpStep::selectedStop)
        setupSelectedStopSubscribers(host, cancellables);
}

void StopLayers::mapDidLoad(MapDrawingHost& host, MapLoadedStep step)
{
    if (step != MapLoadedStep::markerImages)
        return;
    setupMapboxPOIs(host);
    setupMapboxFavouritePOIs(host);
}

// Registers the images in list order and stops at the first failure: earlier images stay
// registered and later ones are not tried. Both callers ignore the result, so a failure among the
// plain images does not keep the favourited ones from being tried.
bool StopLayers::registerImages(MapDrawingHost& host, const Images& images)
{
    for (const auto& [name, image] : images) {
        const mapkit::Status status =
            m_registrar ? m_registrar(name, image) : host.mapView().style().addImage(name, image, false);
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
    // These names have to equal what stopIconName and selectedStopIconName return for a stop that
    // is not a favourite, because markers find their image by name. Changing a suffix here means
    // changing it there too.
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
    // The names come from the same functions that markers can use, which keeps the "_favourited"
    // suffixes in one place.
    for (model::PointOfInterestType type : model::allPointOfInterestTypes())
        images.append({stopIconName(type, true), Image::TransportType::mapImage(type, true)});
    for (model::PointOfInterestType type : model::allPointOfInterestTypes())
        images.append({selectedStopIconName(type, true), Image::TransportType::mapImageSelected(type, true)});
    registerImages(host, images);
}

void StopLayers::setupPOIAnnotationsSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables)
{
    MapStore* store = host.store();
    if (!store)
        return;
    // A weak pointer does not prolong the token's life: it expires with the layers, which is how
    // the closure learns that they are gone.
    const std::weak_ptr<int> alive = m_alive;
    const QPointer<MapStore> madeFrom(store);
    // The host outlives the layers it holds.
    MapDrawingHost* const drawing = &host;
    cancellables.insert(store->stopMarkersPublisher()
                            .receiveOn(rx::Scheduler::main())
                            .sink([alive, madeFrom, drawing](const QList<mapkit::PointAnnotation>& markers) {
                                if (alive.expired() || !madeFrom)
                                    return;
                                // The manager is looked up for each delivery rather than captured,
                                // so one created after the subscription is still used. Without a
                                // manager that list of markers is dropped.
                                if (mapkit::PointAnnotationManager* manager =
                                        drawing->annotationManagers().pointAnnotationManager)
                                    manager->setAnnotations(markers);
                            }));
}

void StopLayers::setupSelectedStopSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables)
{
    MapStore* store = host.store();
    if (!store)
        return;
    const std::weak_ptr<int> alive = m_alive;
    MapDrawingHost* owner = &host;
    // Each selection arrives paired with the one before it, starting from a null stop, so the
    // closure can tell a cleared selection from one that was empty all along.
    cancellables.insert(
        store->selectedStopPublisher()
            .withPrevious(PointOfInterestAnnotationPtr())
            .receiveOn(rx::Scheduler::main())
            .sink([alive, owner](const std::pair<std::optional<PointOfInterestAnnotationPtr>,
                                                 PointOfInterestAnnotationPtr>& pair) {
                // The host owns the layers: alive, it is too.
                if (alive.expired() || !owner->store())
                    return;
                // Only a change from a stop to none goes on. With the selections none, A, B, none,
                // the first three deliveries return here and the last one moves the camera. A
                // missing previous value counts as no stop.
                if (!pair.first.value_or(nullptr) || pair.second)
                    return;
                // The place and the edge inset are read at delivery, so the camera follows the
                // present choice; with no place chosen it stays put.
                if (const auto place = owner->store()->selectedPlace()) {
                    const model::Geometry g = place->geometry();
                    owner->easeToCentre(mapkit::LatLng{g.latitude, g.longitude}, owner->currentEdgeInset());
                }
            }));
}

} // namespace map

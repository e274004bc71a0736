#include "map/map_drawing_component.h"

#include "backend/lumra_location_manager.h"
#include "map/map_view_controller.h"
#include "map/map_view_extensions.h"

namespace map {

MapDrawingComponent::MapDrawingComponent(MapViewController& controller)
    : m_controller(controller)
    , m_journeys(*this)
{
}

MapDrawingComponent::~MapDrawingComponent() = default;

void MapDrawingComponent::setUp(MapViewController& controller, SetUpStep step,
                                rx::CancellableSet& cancellables)
{
    if (!m_parking)
        m_parking = std::make_unique<ParkingLayers>(*this, controller.locationManager());
    switch (step) {
    case SetUpStep::parkingSelection:
        m_parking->setupSelectedParkingAnnotationSubscribers(cancellables);
        break;
    case SetUpStep::parkingMarkers:
        m_parking->setupPOIParkingAnnotationsSubscribers(cancellables);
        break;
    case SetUpStep::journeysAndPins:
        m_journeys.setupJourneyRoutesSubscribers(cancellables);
        m_journeys.setupFilterPOISubscribers(cancellables);
        m_journeys.setupPinOnMapAnnotationsSubscribers(cancellables);
        m_journeys.setupFavouritePinOnMapAnnotationsSubscribers(cancellables);
        break;
    case SetUpStep::nearestParking:
        m_parking->setUpMakeNearestParkingVisiblePublisher(cancellables);
        break;
    case SetUpStep::appEnterForeground:
    case SetUpStep::stopMarkers:
    case SetUpStep::selectedStop:
    case SetUpStep::reposition:
        break;
    }
}

void MapDrawingComponent::mapDidLoad(MapViewController&, MapLoadedStep step)
{
    switch (step) {
    case MapLoadedStep::journeyLines: {
        const MapStore* s = store();
        m_journeys.addPolylineRoutes(s ? s->polylineRoutes().value_or(QList<PolylineRoute>())
                                       : QList<PolylineRoute>());
        break;
    }
    case MapLoadedStep::parking:
        if (m_parking)
            m_parking->reloadPOIParking();
        break;
    case MapLoadedStep::markerImages:
        break;
    }
}

mapkit::MapEngine& MapDrawingComponent::mapView()
{
    return m_controller.mapView();
}

MapStore* MapDrawingComponent::store() const
{
    return m_controller.store();
}

mapkit::EdgeInsets MapDrawingComponent::currentEdgeInset() const
{
    return m_controller.currentEdgeInset();
}

kit::Appearance MapDrawingComponent::appearance() const
{
    return m_controller.appearance();
}

QString MapDrawingComponent::userInterfaceStyleIdentifier() const
{
    return m_controller.userInterfaceStyleIdentifier();
}

void MapDrawingComponent::refreshMapStyleFromStoreIfRequired()
{
    m_controller.refreshMapStyleFromStoreIfRequired();
}

void MapDrawingComponent::adjustMapboxLogoPos()
{
    m_controller.adjustMapboxLogoPos();
}

void MapDrawingComponent::setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates,
                                                const mapkit::EdgeInsets& padding,
                                                std::optional<double> direction, mapkit::AnimationCurve curve)
{
    mapkit::MapEngine& map = mapView();
    // No direction keeps the bearing the map has.
    map::setVisibleCoordinates(map, coordinates, int(coordinates.size()), padding,
                               direction.value_or(map.cameraState().bearing), 0.5, curve);
}

void MapDrawingComponent::showAnnotations(const QList<mapkit::PointAnnotation>& annotations,
                                          const mapkit::EdgeInsets& padding, bool animated,
                                          std::function<void()> completion)
{
    map::showAnnotations(mapView(), annotations, padding, animated, std::move(completion));
}

} // namespace map

#include "map/map_drawing_component.h"

#include "backend/lumra_location_manager.h"
#include "map/map_store.h"

namespace map {

MapDrawingComponent::MapDrawingComponent() = default;

MapDrawingComponent::~MapDrawingComponent() = default;

void MapDrawingComponent::makeLayers(MapDrawingHost& host)
{
    if (!m_journeys)
        m_journeys = std::make_unique<JourneyLayers>(host);
    if (!m_parking)
        m_parking = std::make_unique<ParkingLayers>(host, host.locationManager());
}

void MapDrawingComponent::setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables)
{
    makeLayers(host);
    switch (step) {
    case SetUpStep::parkingSelection:
        m_parking->setupSelectedParkingSubscribers(cancellables);
        break;
    case SetUpStep::parkingMarkers:
        m_parking->setupPOIParkingAnnotationsSubscribers(cancellables);
        break;
    case SetUpStep::journeysAndPins:
        m_journeys->setupJourneyRoutesSubscribers(cancellables);
        m_journeys->setupFilterPOISubscribers(cancellables);
        m_journeys->setupPinOnMapAnnotationsSubscribers(cancellables);
        m_journeys->setupFavouritePinOnMapAnnotationsSubscribers(cancellables);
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

void MapDrawingComponent::mapDidLoad(MapDrawingHost& host, MapLoadedStep step)
{
    switch (step) {
    case MapLoadedStep::journeyLines: {
        makeLayers(host);
        const MapStore* s = host.store();
        m_journeys->addPolylineRoutes(s ? s->polylineRoutes().value_or(QList<PolylineRoute>())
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

} // namespace map

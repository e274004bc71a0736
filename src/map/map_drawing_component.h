#pragma once

#include "map/journey_layers.h"
#include "map/map_drawing_host.h"
#include "map/map_layer_component.h"
#include "map/parking_layers.h"

#include <memory>

namespace map {

class MapViewController;

// Plugs the parking layers and the journey lines, pins and favourite pins into the map view
// controller: their subscriptions at the controller's set-up steps, their drawing on every map load,
// and the controller's map, store, insets and camera helpers as their host.
class MapDrawingComponent final : public MapLayerComponent, public MapDrawingHost {
public:
    // The controller owns the component.
    explicit MapDrawingComponent(MapViewController& controller);
    ~MapDrawingComponent() override;

    void setUp(MapViewController& controller, SetUpStep step, rx::CancellableSet& cancellables) override;
    void mapDidLoad(MapViewController& controller, MapLoadedStep step) override;

    // Made at the controller's set-up, with its location source.
    ParkingLayers* parkingLayers() const { return m_parking.get(); }
    JourneyLayers& journeyLayers() { return m_journeys; }

    mapkit::MapEngine& mapView() override;
    MapStore* store() const override;
    mapkit::EdgeInsets currentEdgeInset() const override;
    kit::Appearance appearance() const override;
    QString userInterfaceStyleIdentifier() const override;
    void refreshMapStyleFromStoreIfRequired() override;
    void adjustMapboxLogoPos() override;
    void setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates, const mapkit::EdgeInsets& padding,
                               std::optional<double> direction, mapkit::AnimationCurve curve) override;
    void showAnnotations(const QList<mapkit::PointAnnotation>& annotations, const mapkit::EdgeInsets& padding,
                         bool animated, std::function<void()> completion) override;

private:
    MapViewController& m_controller;
    std::unique_ptr<ParkingLayers> m_parking;
    JourneyLayers m_journeys;
};

} // namespace map

#pragma once

#include "map/journey_layers.h"
#include "map/map_layer_component.h"
#include "map/parking_layers.h"

#include <memory>

namespace map {

// Plugs the parking layers and the journey lines, pins and favourite pins into the map view
// controller: their subscriptions at the controller's set-up steps and their drawing on every map
// load, with the controller (its MapDrawingHost) as their host.
class MapDrawingComponent final : public MapLayerComponent {
public:
    MapDrawingComponent();
    ~MapDrawingComponent() override;

    void setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables) override;
    void mapDidLoad(MapDrawingHost& host, MapLoadedStep step) override;

private:
    void makeLayers(MapDrawingHost& host);

    std::unique_ptr<ParkingLayers> m_parking;
    std::unique_ptr<JourneyLayers> m_journeys;
};

} // namespace map

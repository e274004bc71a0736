#pragma once

#include "map/map_layer_component.h"

#include <memory>
#include <vector>

namespace map {

// The map's drawing components beyond the controller's own stop layers, in the order the app uses
// them. The map view (LumraMapView) adds them before the controller loads; each drawing part of the
// map adds its component here.
std::vector<std::unique_ptr<MapLayerComponent>> standardMapComponents();

} // namespace map

/*
 * Builds a new list on each call, holding one MapDrawingComponent, and hands its ownership to the
 * caller.
 */
#include "map/standard_map_components.h"

#include "map/map_drawing_component.h"

namespace map {

std::vector<std::unique_ptr<MapLayerComponent>> standardMapComponents()
{
    std::vector<std::unique_ptr<MapLayerComponent>> components;
    components.push_back(std::make_unique<MapDrawingComponent>());
    return components;
}

} // namespace map

#include "map/standard_map_components.h"

#include "map/map_view_controller.h"

namespace map {

void addStandardMapComponents(MapViewController& controller)
{
    (void)controller;
}

} // namespace map

#include "map/standard_map_components.h"

#include "map/map_drawing_component.h"
#include "map/map_view_controller.h"

#include <memory>

namespace map {

void addStandardMapComponents(MapViewController& controller)
{
    controller.addComponent(std::make_unique<MapDrawingComponent>(controller));
}

} // namespace map

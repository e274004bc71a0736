#pragma once

#include "kit/dynamic_color.h"
#include "map/polyline_route.h"
#include "mapkit/style_layer.h"

namespace map {

// The line layer that draws one leg of a journey, on the source of the same id: coloured for the
// appearance, as wide as the leg's kind asks, dashed for walking. A cycling leg keeps one width at
// every zoom where the map is drawn for cycling (cyclingStyle) and grows as a vehicle's does elsewhere.
mapkit::StyleLayer routeLineLayer(const PolylineRoute& route, bool cyclingStyle, kit::Appearance appearance);

} // namespace map

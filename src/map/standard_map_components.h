#pragma once

namespace map {

class MapViewController;

// Adds the map's drawing components beyond its own stop layers, in the order the app uses them. The
// map view (LumraMapView) calls it before the controller loads; each drawing part of the map adds
// its component here.
void addStandardMapComponents(MapViewController& controller);

} // namespace map

#pragma once

#include "mapkit/location_provider.h"

namespace mapkit {
class MapEngine;
} // namespace mapkit

namespace map {

// Eases the camera to each position it is given, at street zoom. The map view controller makes one
// with its map but does not register it: the camera never follows the user by itself.
class CameraLocationConsumer {
public:
    explicit CameraLocationConsumer(mapkit::MapEngine* mapView);

    mapkit::MapEngine* mapView() const { return m_mapView; }
    // Cleared by the controller when its map goes.
    void setMapView(mapkit::MapEngine* mapView) { m_mapView = mapView; }

    // Eases over 1.3 s (ease-out) to the position at zoom 15; nothing once the map is gone.
    void locationUpdate(const mapkit::Location& newLocation);

private:
    mapkit::MapEngine* m_mapView;
};

} // namespace map

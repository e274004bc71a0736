/*
 * Turns a location into a camera ease on a map it does not own, so the pointer must be cleared
 * before the map is destroyed.
 */
#include "map/camera_location_consumer.h"

#include "mapkit/map_engine.h"

namespace map {

CameraLocationConsumer::CameraLocationConsumer(mapkit::MapEngine* mapView)
    : m_mapView(mapView)
{
}

void CameraLocationConsumer::locationUpdate(const mapkit::Location& newLocation)
{
    if (!m_mapView)
        return;
    mapkit::CameraOptions camera;
    camera.center = newLocation.coordinate;
    camera.zoom = 15;
    m_mapView->easeTo(camera, mapkit::MapEngine::Duration(1300), mapkit::AnimationCurve::EaseOut);
}

} // namespace map

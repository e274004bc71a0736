#pragma once

#include "mapkit/map_types.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace mapkit {

class Projection;

// The camera's arithmetic, apart from any map: what a change makes of the camera, the ranges a camera
// is kept in, the camera that fits coordinates, and where the fingers' pans and pinches take it.
class CameraMath {
public:
    // The current camera with the change's set fields put in.
    static CameraState resolved(const CameraState& current, const CameraOptions& change);
    // Zoom and pitch clamped, the bearing from 0 to 360, the centre's latitude within the projection
    // and its longitude from -180 to 180.
    static CameraState constrained(CameraState state);
    // See MapEngine::cameraFor: current gives the bearing and pitch where those are not given.
    static CameraOptions fit(const QList<LatLng>& coordinates, const EdgeInsets& padding,
                             std::optional<double> bearing, std::optional<double> pitch, double maxZoom,
                             const CameraState& current, QSizeF viewport);
    // The four corners of the bounds, in turn.
    static QList<LatLng> corners(const CoordinateBounds& bounds);
    // The centre that moves the map with a finger dragged by delta.
    static LatLng pannedCenter(const Projection& projection, QPointF delta);
    // The change that scales the map by factor about a screen point, which stays under the fingers;
    // the zoom stops at its range, and the centre moves only as far as the zoom did.
    static CameraOptions zoomedAbout(const Projection& projection, double factor, QPointF anchor);
};

} // namespace mapkit

#pragma once

#include "mapkit/map_types.h"

#include <QPointF>
#include <QSizeF>

namespace mapkit {

// Web Mercator over a view: the world is 512 x 2^zoom points; the camera centre sits at the centre of
// the padded part of the view; bearing turns the map, pitch tilts it away from the viewer.
//
// Three spaces: unit (the whole world as a unit square, y down), plane (points on the map plane,
// rotated by the bearing, relative to the focal point) and screen (view points).
class Projection {
public:
    Projection(const CameraState& camera, QSizeF viewport);

    static QPointF unitFromCoordinate(LatLng coordinate);
    static LatLng coordinateFromUnit(QPointF unit);
    static double worldSize(double zoom);
    // Shrinks insets that do not leave at least one point of view in each direction.
    static EdgeInsets clampedPadding(const EdgeInsets& padding, QSizeF viewport);
    static double normalizedBearing(double bearing);

    QPointF pointFor(LatLng coordinate) const;
    // Points above the horizon give the coordinate at the horizon's edge.
    LatLng coordinateFor(QPointF point) const;

    QPointF planeFromUnit(QPointF unit) const;
    QPointF screenFromPlane(QPointF plane) const;
    QPointF planeFromScreen(QPointF point) const;
    QPointF unitFromPlane(QPointF plane) const;
    QPointF screenFromUnit(QPointF unit) const { return screenFromPlane(planeFromUnit(unit)); }
    // Plane points with y beyond this are behind the camera (or too close to it to draw).
    double nearPlaneY() const { return m_nearY; }
    bool pitched() const { return m_sinP > 1e-9; }

    QPointF focalPoint() const { return m_focal; }
    const CameraState& camera() const { return m_camera; }
    QSizeF viewport() const { return m_viewport; }
    double scale() const { return m_scale; } // points per unit
    // Ground metres covered by one point at the camera centre.
    double metersPerPoint() const;

private:
    CameraState m_camera;
    QSizeF m_viewport;
    QPointF m_focal;
    QPointF m_centerUnit;
    double m_scale = 0;
    double m_cosB = 1, m_sinB = 0;
    double m_cosP = 1, m_sinP = 0;
    double m_distance = 0;
    double m_nearY = 0;
};

} // namespace mapkit

/*
 * Works out cameras as plain values, without changing a map. Changes are expressed as
 * CameraOptions, where an unset field means keep the current value; resolved merges them into a
 * full state and constrained brings that into range. The fitting and gesture methods work in the
 * projection's unit space, where one zoom level doubles the scale, so scale factors and zoom
 * differences convert through log2 and exp2.
 */
#include "mapkit/camera_math.h"

#include "mapkit/projection.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace mapkit {

// Values are taken as they are, with no range check; constrained does that separately.
CameraState CameraMath::resolved(const CameraState& current, const CameraOptions& o)
{
    CameraState s = current;
    if (o.center)
        s.center = *o.center;
    if (o.padding)
        s.padding = *o.padding;
    if (o.zoom)
        s.zoom = *o.zoom;
    if (o.bearing)
        s.bearing = *o.bearing;
    if (o.pitch)
        s.pitch = *o.pitch;
    return s;
}

CameraState CameraMath::constrained(CameraState s)
{
    s.zoom = std::clamp(s.zoom, kMinZoom, kMaxZoom);
    s.pitch = std::clamp(s.pitch, 0.0, kMaxPitch);
    s.bearing = Projection::normalizedBearing(s.bearing);
    s.center.latitude = std::clamp(s.center.latitude, -kMaxLatitude, kMaxLatitude);
    // Wraps rather than clamps, so 190 becomes -170 and panning can cross the date line.
    s.center.longitude = std::remainder(s.center.longitude, 360.0);
    return s;
}

// Rotates the points by the bearing, takes their bounding box, and picks the largest zoom at which
// the box fits the padded viewport. A box 256 wide at zoom 0 in 1024 of free width gives log2(4) =
// 2. The tighter of the two directions wins, within maxZoom. No coordinates give empty options,
// which change nothing.
CameraOptions CameraMath::fit(const QList<LatLng>& coordinates, const EdgeInsets& padding,
                              std::optional<double> bearing, std::optional<double> pitch, double maxZoom,
                              const CameraState& current, QSizeF viewport)
{
    if (coordinates.isEmpty())
        return {};
    const double b = bearing.value_or(current.bearing) * M_PI / 180.0;
    const double cosB = std::cos(b), sinB = std::sin(b);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const LatLng& c : coordinates) {
        const QPointF u = Projection::unitFromCoordinate(c);
        const double rx = u.x() * cosB + u.y() * sinB;
        const double ry = -u.x() * sinB + u.y() * cosB;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    const EdgeInsets pad = Projection::clampedPadding(padding, viewport);
    const double availableW = viewport.width() - pad.left - pad.right;
    const double availableH = viewport.height() - pad.top - pad.bottom;
    const double w = (maxX - minX) * kTileSize;
    const double h = (maxY - minY) * kTileSize;
    double zoom = std::clamp(maxZoom, kMinZoom, kMaxZoom);
    // A single point, or points in line with an axis, has no extent to divide by, so that
    // direction sets no limit.
    if (w > 0)
        zoom = std::min(zoom, std::log2(availableW / w));
    if (h > 0)
        zoom = std::min(zoom, std::log2(availableH / h));
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The box centre is in rotated axes and has to be turned back before it can become a
    // coordinate.
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const LatLng center =
        Projection::coordinateFromUnit(QPointF(cx * cosB - cy * sinB, cx * sinB + cy * cosB));

    // Under pitch the far side shrinks and the near side grows: back off until every point fits.
    const double p = pitch.value_or(current.pitch);
    if (p > 0.5) {
        const QRectF area(pad.left, pad.top, availableW, availableH);
        // Steps of 0.05 over at most 400 rounds cover 20 zoom levels. The half-point margin below
        // keeps rounding from rejecting points that lie right on the edge.
        for (int i = 0; i < 400 && zoom > kMinZoom; ++i) {
            const Projection projection(
                CameraState{center, padding, zoom, bearing.value_or(current.bearing), p}, viewport);
            const bool fits = std::all_of(coordinates.begin(), coordinates.end(), [&](const LatLng& c) {
                return area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(projection.pointFor(c));
            });
            if (fits)
                break;
            zoom = std::max(kMinZoom, zoom - 0.05);
        }
    }
    CameraOptions out;
    out.center = center;
    // The caller's own padding is returned, not the clamped one used for measuring, and an unset
    // bearing or pitch stays unset.
    out.padding = padding;
    out.zoom = zoom;
    out.bearing = bearing;
    out.pitch = pitch;
    return out;
}

QList<LatLng> CameraMath::corners(const CoordinateBounds& bounds)
{
    const LatLng sw = bounds.southWest, ne = bounds.northEast;
    return {sw, {sw.latitude, ne.longitude}, ne, {ne.latitude, sw.longitude}};
}

LatLng CameraMath::pannedCenter(const Projection& projection, QPointF delta)
{
    // The delta is subtracted because the map follows the finger: dragging 10 to the right centres
    // what was 10 to the left.
    return projection.coordinateFor(projection.focalPoint() - delta);
}

CameraOptions CameraMath::zoomedAbout(const Projection& p, double factor, QPointF anchor)
{
    const CameraState& camera = p.camera();
    const QPointF anchorUnit = p.unitFromPlane(p.planeFromScreen(anchor));
    const QPointF centerUnit = Projection::unitFromCoordinate(camera.center);
    const double zoom = std::clamp(camera.zoom + std::log2(factor), kMinZoom, kMaxZoom);
    // The scale really applied after clamping: a factor of 4 with one zoom level left gives 2, and
    // at the limit 1, which leaves the centre still. Dividing the centre's distance from the
    // anchor by it keeps the anchor in place. The factor must be above 0.
    const double applied = std::exp2(zoom - camera.zoom);
    const QPointF newCenter = anchorUnit + (centerUnit - anchorUnit) / applied;
    CameraOptions o;
    o.center = Projection::coordinateFromUnit(newCenter);
    o.zoom = zoom;
    return o;
}

} // namespace mapkit

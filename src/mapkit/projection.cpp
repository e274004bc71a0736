/*
 * Converts between coordinates and view points in both directions by chaining small steps:
 * coordinate to unit square to rotated plane to tilted screen, and back. The constructor
 * normalises the camera once and stores the derived scale, sines, cosines and focal point; the
 * const methods only read them, so a new camera or view size needs a new Projection. Forward and
 * inverse steps must change together.
 */
#include "mapkit/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mapkit {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kEarthRadius = 6378137.0;
double radians(double degrees)
{
    return degrees * kPi / 180.0;
}
} // namespace

QPointF Projection::unitFromCoordinate(LatLng c)
{
    // Mercator y runs to infinity at the poles; the clamp keeps it within 0 to 1. Longitude is not
    // wrapped, so 190 degrees gives an x just above 1.
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (c.longitude + 180.0) / 360.0;
    const double y = (1.0 - std::log(std::tan(kPi / 4 + radians(lat) / 2)) / kPi) / 2.0;
    return {x, y};
}

LatLng Projection::coordinateFromUnit(QPointF unit)
{
    const double lon = unit.x() * 360.0 - 180.0;
    const double n = kPi * (1.0 - 2.0 * unit.y());
    const double lat = std::atan(std::sinh(n)) * 180.0 / kPi;
    return {std::clamp(lat, -kMaxLatitude, kMaxLatitude), lon};
}

double Projection::worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

EdgeInsets Projection::clampedPadding(const EdgeInsets& p, QSizeF viewport)
{
    EdgeInsets out{std::max(0.0, p.top), std::max(0.0, p.left), std::max(0.0, p.bottom),
                   std::max(0.0, p.right)};
    const double maxH = std::max(0.0, viewport.width() - 1);
    const double maxV = std::max(0.0, viewport.height() - 1);
    // Oversized insets shrink by one factor, which keeps their ratio: in a width of 101, left 150
    // and right 50 become 75 and 25.
    if (out.left + out.right > maxH) {
        const double f = maxH / (out.left + out.right);
        out.left *= f;
        out.right *= f;
    }
    if (out.top + out.bottom > maxV) {
        const double f = maxV / (out.top + out.bottom);
        out.top *= f;
        out.bottom *= f;
    }
    return out;
}

double Projection::normalizedBearing(double bearing)
{
    double b = std::fmod(bearing, 360.0);
    // fmod keeps the sign of its input, so -90 arrives here negative and becomes 270.
    if (b < 0)
        b += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which must read as 0.
    return b == 360.0 ? 0.0 : b;
}

Projection::Projection(const CameraState& camera, QSizeF viewport)
    : m_camera(camera)
    , m_viewport(viewport)
{
    m_camera.zoom = std::clamp(m_camera.zoom, kMinZoom, kMaxZoom);
    m_camera.pitch = std::clamp(m_camera.pitch, 0.0, kMaxPitch);
    m_camera.bearing = normalizedBearing(m_camera.bearing);
    // Only this local copy of the padding is clamped; camera() still returns the insets as given.
    const EdgeInsets pad = clampedPadding(m_camera.padding, viewport);
    m_focal = QPointF(pad.left + (viewport.width() - pad.left - pad.right) / 2,
                      pad.top + (viewport.height() - pad.top - pad.bottom) / 2);
    m_centerUnit = unitFromCoordinate(m_camera.center);
    m_scale = worldSize(m_camera.zoom);
    m_cosB = std::cos(radians(m_camera.bearing));
    m_sinB = std::sin(radians(m_camera.bearing));
    m_cosP = std::cos(radians(m_camera.pitch));
    m_sinP = std::sin(radians(m_camera.pitch));
    m_distance = 1.5 * std::max(1.0, viewport.height());
    // Keep drawing clear of the camera itself: a tenth of the way there at most.
    m_nearY = m_sinP > 1e-9 ? 0.9 * m_distance / m_sinP : 1e12;
}

QPointF Projection::planeFromUnit(QPointF unit) const
{
    const double dx = (unit.x() - m_centerUnit.x()) * m_scale;
    const double dy = (unit.y() - m_centerUnit.y()) * m_scale;
    // At bearing 90 a point due east (dx > 0, dy = 0) lands at y = -dx, towards the top of the
    // view.
    return {dx * m_cosB + dy * m_sinB, -dx * m_sinB + dy * m_cosB};
}

QPointF Projection::unitFromPlane(QPointF plane) const
{
    const double dx = plane.x() * m_cosB - plane.y() * m_sinB;
    const double dy = plane.x() * m_sinB + plane.y() * m_cosB;
    return {m_centerUnit.x() + dx / m_scale, m_centerUnit.y() + dy / m_scale};
}

QPointF Projection::screenFromPlane(QPointF plane) const
{
    if (m_sinP <= 1e-9)
        return m_focal + plane;
    // Negative y lies farther away, so depth grows and k drops below 1. Depth reaches zero at y =
    // m_distance / m_sinP, so callers must stay short of nearPlaneY().
    const double depth = m_distance - plane.y() * m_sinP;
    const double k = m_distance / depth;
    return {m_focal.x() + plane.x() * k, m_focal.y() + plane.y() * m_cosP * k};
}

QPointF Projection::planeFromScreen(QPointF point) const
{
    const double x = point.x() - m_focal.x();
    double y = point.y() - m_focal.y();
    if (m_sinP <= 1e-9)
        return {x, y};
    // The horizon is where the denominator reaches zero; stay a little below it.
    const double horizon = -m_distance * m_cosP / m_sinP;
    y = std::max(y, horizon * 0.98);
    // Solves the y equation of screenFromPlane for the plane y. The clamp above keeps the
    // denominator at 0.02 * m_distance * m_cosP or more.
    const double ry = y * m_distance / (m_distance * m_cosP + y * m_sinP);
    const double depth = m_distance - ry * m_sinP;
    return {x * depth / m_distance, ry};
}

QPointF Projection::pointFor(LatLng coordinate) const
{
    return screenFromUnit(unitFromCoordinate(coordinate));
}

LatLng Projection::coordinateFor(QPointF point) const
{
    return coordinateFromUnit(unitFromPlane(planeFromScreen(point)));
}

double Projection::metersPerPoint() const
{
    // Mercator stretches by 1 / cos(latitude): at zoom 0 a point covers about 78271.5 m on the
    // equator and half that at 60 degrees.
    return std::cos(radians(m_camera.center.latitude)) * 2 * kPi * kEarthRadius / m_scale;
}

} // namespace mapkit

/*
 * Builds the map area that region queries start from and compares two such areas. The constructor
 * reduces the centre and corners to bare positions, measures the distance between the visible
 * corners and derives the search radius from it. Equality then compares these stored values.
 */
#include "model/map_region.h"

#include "platform/geodesic.h"

#include <cmath>

namespace model {

namespace {

Coordinate position(const Coordinate& c)
{
    // Only latitude and longitude are carried over; the other two fields get the same -1 in every
    // region.
    return Coordinate{c.latitude, c.longitude, -1, -1};
}

bool samePosition(const Coordinate& a, const Coordinate& b)
{
    // Exact comparison with no tolerance, so the smallest shift counts as another position, and a
    // NaN never equals itself.
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

} // namespace

MapRegion::MapRegion(const Coordinate& center, const Bounds& visible, const Bounds& enlarged, double zoom,
                     QList<QPointF> polygon, QList<QPointF> enlargedPolygon, DistanceFunction distance)
    : centerCoordinate(position(center))
    , visibleCoordinateBounds{position(visible.ne), position(visible.sw)}
    , enLargeVisibleCoordinateBounds{position(enlarged.ne), position(enlarged.sw)}
    , zoomLevel(zoom)
    , visiblePolygon(std::move(polygon))
    , visibleEnlargePolygon(std::move(enlargedPolygon))
{
    if (!distance)
        distance = &platform::geodesicDistance;
    // The radius below drops the fraction before halving: 2501.9 m becomes 2501, then 1250.
    visibleDistance = distance(visibleCoordinateBounds.ne.latitude, visibleCoordinateBounds.ne.longitude,
                               visibleCoordinateBounds.sw.latitude, visibleCoordinateBounds.sw.longitude);
    // Corners the map never produces (a distance that is not finite or beyond range) give no radius.
    if (std::isfinite(visibleDistance) && std::fabs(visibleDistance) < 9.0e18)
        searchRadius = static_cast<qint64>(visibleDistance) / 2;
}

bool operator==(const MapRegion& a, const MapRegion& b)
{
    return samePosition(a.centerCoordinate, b.centerCoordinate) &&
           samePosition(a.visibleCoordinateBounds.ne, b.visibleCoordinateBounds.ne) &&
           samePosition(a.visibleCoordinateBounds.sw, b.visibleCoordinateBounds.sw) &&
           a.visibleDistance == b.visibleDistance && a.zoomLevel == b.zoomLevel &&
           a.searchRadius == b.searchRadius;
}

} // namespace model

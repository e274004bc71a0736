#include "mapkit/feature.h"

#include "mapkit/projection.h"

namespace mapkit {

namespace {
std::vector<QPointF> toUnit(const QList<LatLng>& coordinates)
{
    std::vector<QPointF> out;
    out.reserve(coordinates.size());
    for (const LatLng& c : coordinates)
        out.push_back(Projection::unitFromCoordinate(c));
    return out;
}
} // namespace

Geometry Geometry::point(LatLng coordinate)
{
    return {GeometryType::Point, {{Projection::unitFromCoordinate(coordinate)}}};
}

Geometry Geometry::lineString(const QList<LatLng>& coordinates)
{
    return {GeometryType::LineString, {toUnit(coordinates)}};
}

Geometry Geometry::multiLineString(const QList<QList<LatLng>>& lines)
{
    Geometry g{GeometryType::MultiLineString, {}};
    for (const auto& line : lines)
        g.parts.push_back(toUnit(line));
    return g;
}

Geometry Geometry::multiPolygon(const QList<QList<QList<LatLng>>>& polygons)
{
    Geometry g{GeometryType::MultiPolygon, {}};
    for (const auto& polygon : polygons)
        for (const auto& ring : polygon)
            g.parts.push_back(toUnit(ring));
    return g;
}

} // namespace mapkit

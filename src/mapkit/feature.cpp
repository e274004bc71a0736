/*
 * Builds geometry from coordinates, projecting every vertex into unit space once, when the
 * geometry is made. Each builder sets the type and fills the parts. Identifiers are hashed here as
 * well.
 */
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

// JSON integers and fractions share the Double type, so 2 and 2.0 hash alike. Different
// identifiers may share a hash, so a match still needs a comparison.
std::size_t Feature::identifierHash(const QJsonValue& identifier)
{
    switch (identifier.type()) {
    case QJsonValue::String:
        return qHash(identifier.toString());
    case QJsonValue::Double:
        return qHash(identifier.toDouble());
    case QJsonValue::Bool:
        return identifier.toBool() ? 1 : 2;
    default:
        return 0;
    }
}

Geometry Geometry::point(LatLng coordinate)
{
    // Built in place: a nested initializer list would copy the inner vector.
    Geometry g{GeometryType::Point, {}};
    g.parts.reserve(1);
    // The count form of the vector's constructor: one vertex with this value.
    g.parts.emplace_back(1, Projection::unitFromCoordinate(coordinate));
    return g;
}

Geometry Geometry::lineString(const QList<LatLng>& coordinates)
{
    Geometry g{GeometryType::LineString, {}};
    g.parts.push_back(toUnit(coordinates));
    return g;
}

Geometry Geometry::multiLineString(const QList<QList<LatLng>>& lines)
{
    Geometry g{GeometryType::MultiLineString, {}};
    g.parts.reserve(std::size_t(lines.size()));
    for (const auto& line : lines)
        g.parts.push_back(toUnit(line));
    return g;
}

Geometry Geometry::multiPolygon(const QList<QList<QList<LatLng>>>& polygons)
{
    Geometry g{GeometryType::MultiPolygon, {}};
    // Rings are counted first so that the outer vector is allocated once. Two polygons, one of
    // them with a hole, give three parts; which ring belonged to which polygon isn't kept.
    qsizetype rings = 0;
    for (const auto& polygon : polygons)
        rings += polygon.size();
    g.parts.reserve(std::size_t(rings));
    for (const auto& polygon : polygons)
        for (const auto& ring : polygon)
            g.parts.push_back(toUnit(ring));
    return g;
}

} // namespace mapkit

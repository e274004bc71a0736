#pragma once

#include "mapkit/map_types.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <cstddef>
#include <vector>

namespace mapkit {

enum class GeometryType { Empty, Point, LineString, MultiLineString, Polygon, MultiPolygon };

// Vertices are kept in unit Mercator space (see Projection), where drawing and hit-testing need them.
// A point is one part of one vertex; lines are parts; polygons keep every ring as a part and are
// filled even-odd, which is right for polygons with holes and for separate polygons alike.
struct Geometry {
    GeometryType type = GeometryType::Empty;
    std::vector<std::vector<QPointF>> parts;

    static Geometry point(LatLng coordinate);
    static Geometry lineString(const QList<LatLng>& coordinates);
    static Geometry multiLineString(const QList<QList<LatLng>>& lines);
    static Geometry multiPolygon(const QList<QList<QList<LatLng>>>& polygons);

    QPointF firstPoint() const { return parts.empty() || parts[0].empty() ? QPointF() : parts[0][0]; }
    bool isPoint() const { return type == GeometryType::Point; }
    bool isLine() const { return type == GeometryType::LineString || type == GeometryType::MultiLineString; }
    bool isPolygon() const { return type == GeometryType::Polygon || type == GeometryType::MultiPolygon; }
};

// A GeoJSON feature. The identifier is a string, a number or null.
struct Feature {
    QJsonValue identifier;
    QJsonObject properties;
    Geometry geometry;

    // A hash of an identifier that agrees with QJsonValue's equality: numbers by value, whether
    // written as integers or not.
    static std::size_t identifierHash(const QJsonValue& identifier);
};

using FeatureList = std::vector<Feature>;

} // namespace mapkit

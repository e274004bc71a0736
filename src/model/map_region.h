#pragma once

#include "model/coordinate.h"

#include <QList>
#include <QPointF>

namespace model {

// The visible map area from which the region queries are made.
struct MapRegion {
    struct Bounds {
        Coordinate ne;
        Coordinate sw;
    };
    // The one geodesic distance of the app, in metres; injectable for tests.
    using DistanceFunction = double (*)(double latitude1, double longitude1, double latitude2,
                                        double longitude2);

    Coordinate centerCoordinate;
    Bounds visibleCoordinateBounds;
    Bounds enLargeVisibleCoordinateBounds;
    double visibleDistance = 0; // between the visible corners
    double zoomLevel = 0;
    qint64 searchRadius = 0;       // the visible distance in whole metres, halved
    QList<QPointF> visiblePolygon; // x latitude, y longitude
    QList<QPointF> visibleEnlargePolygon;

    MapRegion() = default;
    MapRegion(const Coordinate& center, const Bounds& visible, const Bounds& enlarged, double zoomLevel,
              QList<QPointF> visiblePolygon, QList<QPointF> visibleEnlargePolygon,
              DistanceFunction distance = nullptr);

    // The enlarged bounds and the polygons take no part.
    friend bool operator==(const MapRegion& a, const MapRegion& b);
};

} // namespace model

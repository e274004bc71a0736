#pragma once

#include <QList>
#include <QPointF>

namespace model {

// Point in polygon on the plane, by ray casting.
class PolygonHelper {
public:
    // Whether p lies inside the polygon of its first n points or on one of its edges; false below three
    // points. A ray through a corner meets both edges there and counts twice.
    static bool isInside(const QList<QPointF>& polygon, qsizetype n, QPointF p);
};

} // namespace model

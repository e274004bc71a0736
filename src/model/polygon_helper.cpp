/*
 * Tests whether a point lies in a polygon by running a segment from it to a far x at the same y
 * and counting the edges that segment meets. The edge test rests on the turn direction of point
 * triples.
 */
#include "model/polygon_helper.h"

#include <algorithm>

namespace model {

namespace {

// Far enough along x for any latitude or longitude.
constexpr double rayEnd = 10000;

enum class Turn { collinear, clockwise, counterClockwise };

Turn orientation(QPointF a, QPointF b, QPointF c)
{
    // The sign of a cross product: (0,0), (1,0), (1,1) gives 0 * 0 - 1 * 1 = -1, a
    // counter-clockwise turn with y pointing up.
    const double value = (b.y() - a.y()) * (c.x() - b.x()) - (b.x() - a.x()) * (c.y() - b.y());
    if (value == 0)
        return Turn::collinear;
    return value > 0 ? Turn::clockwise : Turn::counterClockwise;
}

// Whether q lies within the bounding box of p and r, edges included.
bool withinBox(QPointF p, QPointF q, QPointF r)
{
    return q.x() <= std::max(p.x(), r.x()) && q.x() >= std::min(p.x(), r.x()) &&
           q.y() <= std::max(p.y(), r.y()) && q.y() >= std::min(p.y(), r.y());
}

bool intersect(QPointF p1, QPointF q1, QPointF p2, QPointF q2)
{
    const Turn o1 = orientation(p1, q1, p2);
    const Turn o2 = orientation(p1, q1, q2);
    const Turn o3 = orientation(p2, q2, p1);
    const Turn o4 = orientation(p2, q2, q1);
    // Each segment has its ends on different sides of the other, so they cross.
    if (o1 != o2 && o3 != o4)
        return true;
    // What remains is touching: an end in line with the other segment counts only if it also lies
    // within that segment's box.
    return (o1 == Turn::collinear && withinBox(p1, p2, q1)) ||
           (o2 == Turn::collinear && withinBox(p1, q2, q1)) ||
           (o3 == Turn::collinear && withinBox(p2, p1, q2)) ||
           (o4 == Turn::collinear && withinBox(p2, q1, q2));
}

} // namespace

bool PolygonHelper::isInside(const QList<QPointF>& polygon, qsizetype n, QPointF p)
{
    // A count larger than the list is cut down, so the indexing below stays in bounds.
    n = std::min(n, polygon.size());
    if (n < 3)
        return false;
    const QPointF far(rayEnd, p.y());
    int count = 0;
    qsizetype i = 0;
    do {
        // Wraps from the last point to the first, which closes the polygon and ends the loop after
        // each edge has had its turn.
        const qsizetype next = (i + 1) % n;
        if (intersect(polygon[i], polygon[next], p, far)) {
            if (orientation(polygon[i], p, polygon[next]) == Turn::collinear)
                return withinBox(polygon[i], p, polygon[next]);
            ++count;
        }
        i = next;
    } while (i != 0);
    // For (1,1) in the square from (0,0) to (2,2) only the right edge is met: one crossing, so
    // inside.
    return count % 2 == 1;
}

} // namespace model

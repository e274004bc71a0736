#pragma once

#include "model/coordinate.h"
#include "model/direction.h"

#include <optional>

namespace guidance {

// The plane and sphere sums of guidance, on plain degree numbers.
class GuidanceGeometry {
public:
    struct Snap {
        model::Coordinate nearestCoordinate;
        double shortestDistance = 0;
    };

    // The initial great-circle bearing from one point to another, degrees in [0, 360).
    static double bearing(const model::Coordinate& from, const model::Coordinate& to);
    // The point of the segment from a to b nearest the user, and its geodesic distance from the user.
    static Snap snapToRoad(const model::Coordinate& user, const model::Coordinate& a,
                           const model::Coordinate& b);
    // The user is behind the first step point, looking along the route to the next.
    static bool isWrongDirection(const model::Coordinate& user, const model::Direction* direction,
                                 const model::Direction* next);
    // Geodesic metres between two points.
    static double distance(const model::Coordinate& a, const model::Coordinate& b);
};

} // namespace guidance

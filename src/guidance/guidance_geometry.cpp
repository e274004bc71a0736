/*
 * Works out guidance geometry in two ways: distance and bearing follow the curved earth, while the
 * segment projection and both angle tests treat degrees of latitude and longitude as flat
 * coordinates. snapToRoad and isWrongDirection measure an angle at a vertex and leave the verdict
 * to GuidanceRules::pointsApart. Nothing here keeps state.
 */
#include "guidance/guidance_geometry.h"

#include "guidance/guidance_rules.h"
#include "platform/geodesic.h"

#include <cmath>
#include <numbers>

namespace guidance {

double GuidanceGeometry::distance(const model::Coordinate& a, const model::Coordinate& b)
{
    return platform::geodesicDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

double GuidanceGeometry::bearing(const model::Coordinate& from, const model::Coordinate& to)
{
    const double pi = std::numbers::pi;
    const double phi1 = from.latitude * pi / 180;
    const double lambda1 = from.longitude * pi / 180;
    const double phi2 = to.latitude * pi / 180;
    const double lambda2 = to.longitude * pi / 180;
    const double y = std::sin(lambda2 - lambda1) * std::cos(phi2);
    const double x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(lambda2 - lambda1);
    // atan2 gives -180 to 180, so due west comes out as -90; adding 360 before the fmod makes it
    // 270.
    return std::fmod(std::atan2(y, x) * 180 / pi + 360, 360);
}

GuidanceGeometry::Snap GuidanceGeometry::snapToRoad(const model::Coordinate& u, const model::Coordinate& a,
                                                    const model::Coordinate& b)
{
    // t is the user's projection along a to b: 0 at a, 1 at b, outside that range beyond an end.
    const double t = ((u.latitude - a.latitude) * (b.latitude - a.latitude) +
                      (u.longitude - a.longitude) * (b.longitude - a.longitude)) /
                     ((b.latitude - a.latitude) * (b.latitude - a.latitude) +
                      (b.longitude - a.longitude) * (b.longitude - a.longitude));
    if (t == 0 || t == 1)
        return {u, 0};
    const model::Coordinate p{a.latitude + t * (b.latitude - a.latitude),
                              a.longitude + t * (b.longitude - a.longitude), -1, -1};
    // The angle at p from a to b is about 180 when p lies between them and about 0 or 360 when it
    // lies beyond an end. With t = 1.5 both ends lie the same way, so the nearer end b is
    // returned.
    double angle = (std::atan2(b.longitude - p.longitude, b.latitude - p.latitude) -
                    std::atan2(a.longitude - p.longitude, a.latitude - p.latitude)) *
                   180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    if (GuidanceRules::pointsApart(angle))
        return {p, distance(p, u)};
    const model::Coordinate& end = distance(a, p) < distance(b, p) ? a : b;
    return {end, distance(u, end)};
}

bool GuidanceGeometry::isWrongDirection(const model::Coordinate& u, const model::Direction* direction,
                                        const model::Direction* next)
{
    // Under 2 m apart, the two step points give no dependable heading to compare with.
    if (!direction || !next || distance(direction->location, next->location) < 2)
        return false;
    double angle = (std::atan2(u.longitude - direction->lon, u.latitude - direction->lat) -
                    std::atan2(next->lon - direction->lon, next->lat - direction->lat)) *
                   57.29577951308232;
    if (angle < 0)
        angle += 360;
    return GuidanceRules::pointsApart(angle);
}

} // namespace guidance

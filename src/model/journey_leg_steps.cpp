/*
 * Reads a stop whose position comes as separate "lat" and "long" members, checking it is on the
 * earth before building the geometry.
 */
#include "model/journey_leg_steps.h"

#include "model/coordinate.h"

namespace model {

JourneyLegSteps JourneyLegSteps::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    JourneyLegSteps s;
    s.name = object.required<QString>("name");
    const double lat = object.required<double>("lat");
    const double lon = object.required<double>("long");
    Coordinate::requireOnEarth(lat, lon);
    s.geometry = Geometry::point(lat, lon);
    return s;
}

} // namespace model

/*
 * Reads the planner's three lists, each of them required, so an answer lacking one fails as a
 * whole.
 */
#include "model/journey_routes.h"

namespace model {

JourneyRoutes JourneyRoutes::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    JourneyRoutes r;
    r.journeys = object.required<QList<Journey>>("journeys");
    r.routes = object.required<QList<Route>>("routes");
    r.disruptions = object.required<QList<Disruption>>("disruptions");
    return r;
}

} // namespace model

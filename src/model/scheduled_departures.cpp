/*
 * Reads the three lists of a departures answer from one object; nothing here sorts them or matches
 * routes and disruptions to departures.
 */
#include "model/scheduled_departures.h"

namespace model {

ScheduledDepartures ScheduledDepartures::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    ScheduledDepartures s;
    s.departures = object.required<QList<ScheduledDeparture>>("departures");
    s.routes = object.required<QList<Route>>("routes");
    s.disruptions = object.required<QList<Disruption>>("disruptions");
    return s;
}

} // namespace model

#pragma once

#include "model/disruption.h"
#include "model/route.h"
#include "model/scheduled_departure.h"

namespace model {

// A stop's live departures with the routes and disruptions they name. Read strictly.
struct ScheduledDepartures {
    QList<ScheduledDeparture> departures;
    QList<Route> routes;
    QList<Disruption> disruptions;

    static ScheduledDepartures fromJson(json::Element value);
};

} // namespace model

#pragma once

#include "model/disruption.h"
#include "model/journey.h"
#include "model/route.h"

namespace model {

// The journey planner's answer, read strictly.
struct JourneyRoutes {
    QList<Journey> journeys;
    QList<Route> routes;
    QList<Disruption> disruptions;

    static JourneyRoutes fromJson(json::Element value);
};

} // namespace model

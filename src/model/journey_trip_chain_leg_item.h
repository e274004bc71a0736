#pragma once

#include "model/journey_leg.h"
#include "model/journey_leg_type.h"
#include "model/route.h"

#include <optional>

namespace model {

// One leg of a planned journey's chain, as its details card and the map draw it.
struct JourneyTripChainLegItem {
    qint64 id = 0;
    JourneyLegType type = JourneyLegType::walk;
    JourneyLeg leg;
    // The public-transport line the leg rides, if any.
    std::optional<Route> route;
};

} // namespace model

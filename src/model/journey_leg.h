#pragma once

#include "model/date_time_zone.h"
#include "model/journey_departure.h"
#include "model/journey_leg_steps.h"
#include "model/journey_leg_type.h"

namespace model {

// One stretch of a journey in one mode.
struct JourneyLeg {
    JourneyLegType type = JourneyLegType::walk;
    DateTimeZone departingTime;
    DateTimeZone arrivingTime;
    qint64 durationSec = 0;
    std::optional<JourneyDeparture> departure;
    QList<JourneyLegSteps> steps;
    QString encodedPolyline; // precision 1e5

    static JourneyLeg fromJson(json::Element value);
};

} // namespace model

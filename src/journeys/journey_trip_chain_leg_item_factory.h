#pragma once

#include "model/date_time_zone.h"
#include "model/disruption.h"
#include "model/journey_leg.h"
#include "model/journey_trip_chain_leg_item.h"
#include "model/route.h"

#include <QList>

#include <optional>

namespace journeys {

// Makes a leg of a journey's chain with the texts it is shown and read out under.
class JourneyTripChainLegItemFactory {
public:
    // A walking, cycling or driving leg is titled by its kind and minutes; a public-transport leg by
    // its departure, and only when it has both a departure and its route.
    static model::JourneyTripChainLegItem make(qint64 id, const model::JourneyLeg& leg,
                                               const std::optional<model::Route>& route,
                                               const QList<model::Disruption>& disruptions,
                                               std::optional<double> upElevation,
                                               std::optional<double> downElevation);

    // Whole minutes of a duration: at least one, halves rounded away from zero.
    static int wholeMinutes(qint64 durationSec);
    // The minutes shown beside a departure and an arrival time. The times are shown cut to the minute,
    // so the minutes are those between the cut times (at least one), lest "10:35am - 10:39am" read
    // "5 mins"; without both times, the duration's whole minutes.
    static int shownMinutes(const model::DateTimeZone& departing, const model::DateTimeZone& arriving,
                            qint64 durationSec);
};

} // namespace journeys

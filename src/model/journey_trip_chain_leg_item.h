#pragma once

#include "model/disruption.h"
#include "model/journey_leg.h"
#include "model/journey_leg_type.h"
#include "model/route.h"

#include <QList>
#include <QString>

#include <optional>

namespace model {

// One leg of a planned journey's chain, as its row, its details card and the map draw it. The texts
// are made by the journeys layer, which knows the formatters.
struct JourneyTripChainLegItem {
    // The leg's position in its journey.
    qint64 id = 0;
    std::optional<QString> title;
    // What a screen reader says for the leg.
    std::optional<QString> accessibilityTitle;
    std::optional<QString> subtitle;
    JourneyLegType type = JourneyLegType::walk;
    int durationMins = 0;
    JourneyLeg leg;
    // The public-transport line the leg rides, if any.
    std::optional<Route> route;
    // The disruptions of the leg's departure.
    QList<Disruption> disruptions;
    // The whole journey's climb and descent in metres (every leg carries the same two).
    std::optional<double> upElevation;
    std::optional<double> downElevation;

    // A leg is known by its position alone.
    friend bool operator==(const JourneyTripChainLegItem& a, const JourneyTripChainLegItem& b)
    {
        return a.id == b.id;
    }
};

} // namespace model

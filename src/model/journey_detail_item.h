#pragma once

#include "model/direction.h"
#include "model/journey_transport_type.h"
#include "model/journey_trip_chain_leg_item.h"
#include "model/location_search_result.h"
#include "model/route_condition.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace model {

// The journey the user picked in the planner: a copy of its row's values at that moment with the
// search's two ends. Shared by reference (the details card, the map and a guidance hold the same one),
// so a change to its directions is seen by every holder.
struct JourneyDetailItem {
    using LocationSearchResultPtr = std::shared_ptr<const LocationSearchResult>;

    QList<JourneyTripChainLegItem> journeyTripChain;
    LocationSearchResultPtr fromDestination;
    LocationSearchResultPtr toDestination;
    QString departingTime;
    QString arrivingTime;
    QString durationInMins;
    double distanceMeter = 0;
    QList<RouteCondition> routeConditions;
    bool isCycleJourney = false;
    bool isOnlyCycleJourney = false;
    // The id the trip's position batches and feedback are posted under; empty without one.
    QString routeId;
    // The turn-by-turn instructions, when the backend gave them.
    std::optional<QList<Direction>> directions;
    JourneyTransportType transportType = JourneyTransportType::unknown;
    // Metres climbed and descended; -1 when the journey had no elevation profile.
    double ascentValue = -1;
    double decentValue = -1;
};

} // namespace model

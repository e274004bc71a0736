#pragma once

#include "model/direction.h"
#include "model/journey_trip_chain_leg_item.h"
#include "model/location_search_result.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace model {

// The journey the user picked in the planner. Shared by reference (the details card, the map and a
// guidance hold the same one), so a change to its directions is seen by every holder.
struct JourneyDetailItem {
    using LocationSearchResultPtr = std::shared_ptr<const LocationSearchResult>;

    QList<JourneyTripChainLegItem> journeyTripChain;
    LocationSearchResultPtr fromDestination;
    LocationSearchResultPtr toDestination;
    bool isOnlyCycleJourney = false;
    // The id the trip's position batches and feedback are posted under.
    QString routeId;
    // The turn-by-turn instructions, when the backend gave them.
    std::optional<QList<Direction>> directions;
};

} // namespace model

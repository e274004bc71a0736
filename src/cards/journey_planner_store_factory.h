#pragma once

#include "cards/journey_planner_store.h"
#include "model/coordinate.h"
#include "model/location_search_result.h"

#include <memory>
#include <optional>

namespace cards {

// Makes the journey planner's store; the journeys subsystem implements it over the backend client and
// the device position, and the composition root hands it to the card coordinator.
class JourneyPlannerStoreFactory {
public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    virtual ~JourneyPlannerStoreFactory() = default;

    // A planner to the destination, from the origin or, without one, from the user's position when it
    // is known; it plans by itself once both ends are known.
    virtual std::shared_ptr<JourneyPlannerStore>
    makeStore(const LocationSearchResultPtr& fromDestination, const LocationSearchResultPtr& toDestination,
              const std::optional<model::Coordinate>& mapCenterCoordinate) = 0;
};

} // namespace cards

#pragma once

#include "app/placeholders/placeholder_journey_planner_store.h"
#include "cards/journey_planner_store_factory.h"

namespace app {

// Stands in for the journeys subsystem: the planner's slot opens on a store that plans nothing.
class PlaceholderJourneyPlannerStoreFactory final : public cards::JourneyPlannerStoreFactory {
public:
    std::shared_ptr<cards::JourneyPlannerStore> makeStore(const LocationSearchResultPtr& fromDestination,
                                                          const LocationSearchResultPtr& toDestination,
                                                          const std::optional<model::Coordinate>&) override
    {
        return std::make_shared<PlaceholderJourneyPlannerStore>(fromDestination, toDestination);
    }
};

} // namespace app

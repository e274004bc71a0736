#pragma once

#include "model/location_search_result.h"

#include <memory>

namespace cards {

// The journey planner's store as the card store holds it; the journeys subsystem's store implements it
// and adds here what the coordinator and the map screen ask of it.
class JourneyPlannerStore {
public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    virtual ~JourneyPlannerStore() = default;

    // Ends the planner: resets its own place search and cancels its planning and subscriptions.
    virtual void reset() = 0;
    // The journey's ends chosen so far; this base has none.
    virtual LocationSearchResultPtr toDestination() const { return nullptr; }
    virtual LocationSearchResultPtr fromDestination() const { return nullptr; }
    // Shows the planner's search page (true) or its journeys.
    virtual void setIsSearchPresented(bool) {}
};

} // namespace cards

#pragma once

#include "model/location_search_result.h"

#include <functional>
#include <memory>

namespace cards {
class JourneyPlannerStore;
}

namespace stops {

// What the stop card reads of an open journey planner: which end it is filling and the ends it holds.
// The journeys subsystem's store implements it.
class JourneySearchEnds {
public:
    enum class SearchResultFor { from, to };
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    virtual ~JourneySearchEnds() = default;

    virtual SearchResultFor searchResultFor() const = 0;
    virtual LocationSearchResultPtr fromDestination() const = 0;
    virtual LocationSearchResultPtr toDestination() const = 0;
};

// The ends of the card store's journey planner, as the journeys subsystem's factory made it; null for
// no planner, or one it did not make.
using JourneySearchEndsLookup = std::function<const JourneySearchEnds*(const cards::JourneyPlannerStore*)>;

} // namespace stops

#pragma once

#include "cards/journey_planner_store.h"

namespace app {

// The journey planner's store until the journeys subsystem's is plugged in: it keeps the two ends it was
// given and plans nothing.
class PlaceholderJourneyPlannerStore final : public cards::JourneyPlannerStore {
public:
    PlaceholderJourneyPlannerStore(LocationSearchResultPtr from, LocationSearchResultPtr to)
        : m_from(std::move(from))
        , m_to(std::move(to))
    {
    }

    void reset() override {}
    LocationSearchResultPtr toDestination() const override { return m_to; }
    LocationSearchResultPtr fromDestination() const override { return m_from; }

private:
    LocationSearchResultPtr m_from;
    LocationSearchResultPtr m_to;
};

} // namespace app

#pragma once

namespace cards {

// The journey planner's store as the card store holds it; the journeys subsystem's store implements it
// and adds here what the coordinator asks of it.
class JourneyPlannerStore {
public:
    virtual ~JourneyPlannerStore() = default;

    // Ends the planner: resets its own place search and cancels its planning and subscriptions.
    virtual void reset() = 0;
};

} // namespace cards

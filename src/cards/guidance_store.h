#pragma once

#include "model/coordinate.h"

#include <optional>

namespace cards {

// A running turn-by-turn guidance as the card store holds it; the guidance subsystem's store implements
// it and adds here what the coordinator and the map screen ask of it.
class GuidanceStore {
public:
    virtual ~GuidanceStore() = default;

    // Ends the guidance: resets its map store and cancels its reroute request and subscriptions.
    virtual void reset() = 0;
    // Stops recording the travelled positions. This base records none.
    virtual void stopTracking() {}
    // Silences its prompts for good: nothing it queued or was saying is heard after. This base says none.
    virtual void endSpeech() {}
    // Where the guided journey ends; none without a journey (as in this base).
    virtual std::optional<model::Coordinate> journeyDestination() const { return std::nullopt; }
};

} // namespace cards

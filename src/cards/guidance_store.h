#pragma once

namespace cards {

// A running turn-by-turn guidance as the card store holds it; the guidance subsystem's store implements
// it and adds here what the coordinator and the map screen ask of it.
class GuidanceStore {
public:
    virtual ~GuidanceStore() = default;
};

} // namespace cards

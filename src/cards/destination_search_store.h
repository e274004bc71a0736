#pragma once

namespace cards {

// The destination search's store as the card store holds it; the search subsystem's store implements it
// and adds here what the coordinator asks of it.
class DestinationSearchStore {
public:
    virtual ~DestinationSearchStore() = default;
};

} // namespace cards

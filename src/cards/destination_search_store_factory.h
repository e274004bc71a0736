#pragma once

#include "cards/destination_search_store.h"
#include "model/coordinate.h"

#include <memory>
#include <optional>

namespace cards {

// Makes the destination search's store; the search subsystem implements it over the backend client and
// the device position, and the composition root hands it to the card coordinator.
class DestinationSearchStoreFactory {
public:
    virtual ~DestinationSearchStoreFactory() = default;

    // A search with an empty text and no results, centred on the map centre, or on the edition's
    // default centre without one.
    virtual std::shared_ptr<DestinationSearchStore>
    makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate) = 0;
};

} // namespace cards

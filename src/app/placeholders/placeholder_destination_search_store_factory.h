#pragma once

#include "app/placeholders/placeholder_destination_search_store.h"
#include "cards/destination_search_store_factory.h"

namespace app {

// Stands in for the search subsystem: the search card's slot opens on a store that searches nothing.
class PlaceholderDestinationSearchStoreFactory final : public cards::DestinationSearchStoreFactory {
public:
    std::shared_ptr<cards::DestinationSearchStore> makeStore(const std::optional<model::Coordinate>&) override
    {
        return std::make_shared<PlaceholderDestinationSearchStore>();
    }
};

} // namespace app

#pragma once

#include "cards/destination_search_store_factory.h"
#include "cards/made_stores.h"
#include "platform/clock.h"

namespace backend {
class SearchDestinationDataSource;
class UserLocationDataSource;
} // namespace backend

namespace search {

class SearchDestinationStore;

// Makes the map screen's destination search store over the backend client and the device position.
class SearchDestinationStoreFactory final : public cards::DestinationSearchStoreFactory {
public:
    // All must outlive every store made.
    SearchDestinationStoreFactory(backend::SearchDestinationDataSource& dataSource,
                                  backend::UserLocationDataSource& usersLocation,
                                  const platform::Clock& clock);

    std::shared_ptr<cards::DestinationSearchStore>
    makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate) override;
    // The store behind the card store's, when this factory made it and it lives.
    std::shared_ptr<SearchDestinationStore> madeStore(const cards::DestinationSearchStore* held) const;

private:
    backend::SearchDestinationDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocation;
    const platform::Clock& m_clock;
    cards::MadeStores<cards::DestinationSearchStore, SearchDestinationStore> m_made;
};

} // namespace search

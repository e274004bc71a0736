#pragma once

#include "cards/destination_search_store_factory.h"
#include "platform/clock.h"

namespace backend {
class SearchDestinationDataSource;
class UserLocationDataSource;
} // namespace backend

namespace search {

// Makes the map screen's destination search store over the backend client and the device position.
class SearchDestinationStoreFactory final : public cards::DestinationSearchStoreFactory {
public:
    // All must outlive every store made.
    SearchDestinationStoreFactory(backend::SearchDestinationDataSource& dataSource,
                                  backend::UserLocationDataSource& usersLocation,
                                  const platform::Clock& clock);

    std::shared_ptr<cards::DestinationSearchStore>
    makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate) override;

private:
    backend::SearchDestinationDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocation;
    const platform::Clock& m_clock;
};

} // namespace search

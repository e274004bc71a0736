#pragma once

#include "backend/analytics_use_case.h"
#include "backend/journey_search_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/destination_search_store_factory.h"
#include "cards/journey_planner_store_factory.h"
#include "cards/made_stores.h"
#include "platform/clock.h"

namespace journeys {

class JourneySearchStore;

// Makes the journey planner's stores over the backend, the device position, the place search and the
// analytics, all of which must outlive the factory and its stores.
class JourneySearchStoreFactory final : public cards::JourneyPlannerStoreFactory {
public:
    JourneySearchStoreFactory(backend::JourneySearchDataSource& dataSource,
                              backend::UserLocationDataSource& usersLocationDataSource,
                              cards::DestinationSearchStoreFactory& destinationSearch,
                              backend::AnalyticsUseCase& analytics, const platform::Clock& clock);

    std::shared_ptr<cards::JourneyPlannerStore>
    makeStore(const LocationSearchResultPtr& fromDestination, const LocationSearchResultPtr& toDestination,
              const std::optional<model::Coordinate>& mapCenterCoordinate) override;
    // The store behind the card store's, when this factory made it and it lives.
    std::shared_ptr<JourneySearchStore> madeStore(const cards::JourneyPlannerStore* held) const;

private:
    backend::JourneySearchDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    cards::DestinationSearchStoreFactory& m_destinationSearch;
    backend::AnalyticsUseCase& m_analytics;
    const platform::Clock& m_clock;
    cards::MadeStores<cards::JourneyPlannerStore, JourneySearchStore> m_made;
};

} // namespace journeys

#pragma once

#include "backend/analytics_use_case.h"
#include "backend/journey_search_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/destination_search_store_factory.h"
#include "cards/journey_planner_store_factory.h"
#include "platform/clock.h"

namespace journeys {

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

private:
    backend::JourneySearchDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    cards::DestinationSearchStoreFactory& m_destinationSearch;
    backend::AnalyticsUseCase& m_analytics;
    const platform::Clock& m_clock;
};

} // namespace journeys

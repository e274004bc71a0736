/*
 * Builds a journey search store for each request and keeps a record of it, so that the concrete
 * store can later be found from the interface pointer a caller holds. Each store gets the two ends
 * and the map centre of its request, plus the services given to the factory's constructor.
 */
#include "journeys/journey_search_store_factory.h"

#include "journeys/journey_search_store.h"

namespace journeys {

JourneySearchStoreFactory::JourneySearchStoreFactory(backend::JourneySearchDataSource& dataSource,
                                                     backend::UserLocationDataSource& usersLocationDataSource,
                                                     cards::DestinationSearchStoreFactory& destinationSearch,
                                                     backend::AnalyticsUseCase& analytics,
                                                     const platform::Clock& clock)
    : m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_destinationSearch(destinationSearch)
    , m_analytics(analytics)
    , m_clock(clock)
{
}

std::shared_ptr<cards::JourneyPlannerStore>
JourneySearchStoreFactory::makeStore(const LocationSearchResultPtr& fromDestination,
                                     const LocationSearchResultPtr& toDestination,
                                     const std::optional<model::Coordinate>& mapCenterCoordinate)
{
    // Handed out through m_made instead of returned directly, because madeStore() looks only
    // there; a store that bypassed it could not be found again.
    return m_made.handOut(std::make_shared<JourneySearchStore>(
        fromDestination, toDestination, mapCenterCoordinate, m_dataSource, m_usersLocationDataSource,
        m_destinationSearch, m_analytics, m_clock));
}

std::shared_ptr<JourneySearchStore>
JourneySearchStoreFactory::madeStore(const cards::JourneyPlannerStore* held) const
{
    return m_made.find(held);
}

} // namespace journeys

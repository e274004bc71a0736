/*
 * Makes search stores from one shared set of data sources and clock, and remembers them so that
 * the concrete store can be found again from the interface its holder has.
 */
#include "search/search_destination_store_factory.h"

#include "search/search_destination_store.h"

namespace search {

SearchDestinationStoreFactory::SearchDestinationStoreFactory(backend::SearchDestinationDataSource& dataSource,
                                                             backend::UserLocationDataSource& usersLocation,
                                                             const platform::Clock& clock)
    : m_dataSource(dataSource)
    , m_usersLocation(usersLocation)
    , m_clock(clock)
{
}

std::shared_ptr<cards::DestinationSearchStore>
SearchDestinationStoreFactory::makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate)
{
    // Each call makes a new store; only the centre differs between them.
    return m_made.handOut(std::make_shared<SearchDestinationStore>(m_dataSource, m_usersLocation,
                                                                   mapCenterCoordinate, m_clock));
}

std::shared_ptr<SearchDestinationStore>
SearchDestinationStoreFactory::madeStore(const cards::DestinationSearchStore* held) const
{
    // The lookup goes by the interface pointer, so the holder needs no cast.
    return m_made.find(held);
}

} // namespace search

/*
 * Builds the details store for each card from one shared set of services and the one planned stay,
 * and records it in m_made. A caller that holds only the general card store can then get the
 * concrete one back through madeStore.
 */
#include "parking/poi_parking_details_store_factory.h"

#include "parking/parking_time_store.h"
#include "parking/poi_parking_details_store.h"

namespace parking {

POIParkingDetailsStoreFactory::POIParkingDetailsStoreFactory(backend::POIParkingDetailsDataSource& dataSource,
                                                             const backend::UserLocationDataSource& location,
                                                             platform::UrlOpener& urlOpener,
                                                             parking::ParkingTimeStore& stay)
    : m_dataSource(dataSource)
    , m_location(location)
    , m_urlOpener(urlOpener)
    , m_stay(stay)
{
}

std::shared_ptr<cards::ParkingDetailsStore>
POIParkingDetailsStoreFactory::makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType,
                                         const QString& detailUrl,
                                         const LocationSearchResultPtr& selectedSearchResult)
{
    // The reset must come first: the new store's constructor starts its load at once and reads the
    // stay for the request's times.
    m_stay.resetTmpParkingTime();
    return m_made.handOut(std::make_shared<POIParkingDetailsStore>(pointOfInterestId, parkingType, detailUrl,
                                                                   &m_stay, m_dataSource, m_location,
                                                                   m_urlOpener, selectedSearchResult));
}

std::shared_ptr<POIParkingDetailsStore>
POIParkingDetailsStoreFactory::madeStore(const cards::ParkingDetailsStore* held) const
{
    return m_made.find(held);
}

} // namespace parking

#include "parking/poi_parking_details_store_factory.h"

#include "parking/poi_parking_details_store.h"

namespace parking {

POIParkingDetailsStoreFactory::POIParkingDetailsStoreFactory(backend::POIParkingDetailsDataSource& dataSource,
                                                             const backend::UserLocationDataSource& location,
                                                             platform::UrlOpener& urlOpener)
    : m_dataSource(dataSource)
    , m_location(location)
    , m_urlOpener(urlOpener)
{
}

std::shared_ptr<cards::ParkingDetailsStore>
POIParkingDetailsStoreFactory::makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType,
                                         const QString& detailUrl, map::ParkingTimeStore& parkingTimeStore,
                                         const LocationSearchResultPtr& selectedSearchResult)
{
    return std::make_shared<POIParkingDetailsStore>(pointOfInterestId, parkingType, detailUrl,
                                                    &parkingTimeStore, m_dataSource, m_location, m_urlOpener,
                                                    selectedSearchResult);
}

} // namespace parking

/*
 * Builds the details stores from one kept set of services and passes each new one through m_made,
 * which madeStore searches to get from the card's interface pointer back to the concrete store.
 */
#include "stops/point_of_interest_details_store_factory.h"

namespace stops {

PointOfInterestDetailsStoreFactory::PointOfInterestDetailsStoreFactory(
    PointOfInterestDetailsStore::Services services)
    : m_services(services)
{
}

std::shared_ptr<cards::StopDetailsStore>
PointOfInterestDetailsStoreFactory::makeStore(const QString& pointOfInterestId,
                                              const QList<model::Route>& selectedRoutesFilters,
                                              const QList<model::Route>& favouriteRoutes)
{
    return m_made.handOut(std::make_shared<PointOfInterestDetailsStore>(
        pointOfInterestId, m_services, selectedRoutesFilters, favouriteRoutes));
}

} // namespace stops

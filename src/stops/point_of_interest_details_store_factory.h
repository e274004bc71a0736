#pragma once

#include "cards/made_stores.h"
#include "cards/stop_details_store_factory.h"
#include "stops/point_of_interest_details_store.h"

namespace stops {

// Makes the stores of stop cards over the backend client for the card coordinator.
class PointOfInterestDetailsStoreFactory final : public cards::StopDetailsStoreFactory {
public:
    // Everything the services name must outlive the factory and the stores it makes.
    explicit PointOfInterestDetailsStoreFactory(PointOfInterestDetailsStore::Services services);

    std::shared_ptr<cards::StopDetailsStore> makeStore(const QString& pointOfInterestId,
                                                       const QList<model::Route>& selectedRoutesFilters,
                                                       const QList<model::Route>& favouriteRoutes) override;
    // The store behind the card store's, when this factory made it and it lives.
    std::shared_ptr<PointOfInterestDetailsStore> madeStore(const cards::StopDetailsStore* held) const
    {
        return m_made.find(held);
    }

private:
    PointOfInterestDetailsStore::Services m_services;
    cards::MadeStores<cards::StopDetailsStore, PointOfInterestDetailsStore> m_made;
};

} // namespace stops

#pragma once

#include "cards/made_stores.h"
#include "cards/parking_details_store_factory.h"

namespace backend {
class POIParkingDetailsDataSource;
class UserLocationDataSource;
} // namespace backend

namespace platform {
class UrlOpener;
}

namespace parking {

class POIParkingDetailsStore;
class ParkingTimeStore;

// Makes each car-park card's details store over the backend client and the device position, for the
// planned stay.
class POIParkingDetailsStoreFactory final : public cards::ParkingDetailsStoreFactory {
public:
    // All must outlive the factory and every store it makes.
    POIParkingDetailsStoreFactory(backend::POIParkingDetailsDataSource& dataSource,
                                  const backend::UserLocationDataSource& location,
                                  platform::UrlOpener& urlOpener, parking::ParkingTimeStore& stay);

    std::shared_ptr<cards::ParkingDetailsStore>
    makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType, const QString& detailUrl,
              const LocationSearchResultPtr& selectedSearchResult) override;
    // The store behind the card store's, when this factory made it and it lives.
    std::shared_ptr<POIParkingDetailsStore> madeStore(const cards::ParkingDetailsStore* held) const;

private:
    backend::POIParkingDetailsDataSource& m_dataSource;
    const backend::UserLocationDataSource& m_location;
    platform::UrlOpener& m_urlOpener;
    parking::ParkingTimeStore& m_stay;
    cards::MadeStores<cards::ParkingDetailsStore, POIParkingDetailsStore> m_made;
};

} // namespace parking

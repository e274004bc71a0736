#pragma once

#include "cards/parking_details_store_factory.h"

namespace backend {
class POIParkingDetailsDataSource;
class UserLocationDataSource;
} // namespace backend

namespace platform {
class UrlOpener;
}

namespace parking {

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

private:
    backend::POIParkingDetailsDataSource& m_dataSource;
    const backend::UserLocationDataSource& m_location;
    platform::UrlOpener& m_urlOpener;
    parking::ParkingTimeStore& m_stay;
};

} // namespace parking

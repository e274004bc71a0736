#pragma once

#include "cards/parking_details_store_factory.h"

namespace app {

// Stands in for the parking subsystem until its stores are plugged in: each car-park card gets a store
// that loads nothing, so the card's slot opens.
class PlaceholderParkingDetailsStoreFactory final : public cards::ParkingDetailsStoreFactory {
public:
    std::shared_ptr<cards::ParkingDetailsStore>
    makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType, const QString& detailUrl,
              map::ParkingTimeStore& parkingTimeStore,
              const LocationSearchResultPtr& selectedSearchResult) override;
};

} // namespace app

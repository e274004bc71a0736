#pragma once

#include "cards/parking_details_store.h"
#include "model/location_search_result.h"
#include "model/parking_kinds.h"

#include <QString>

#include <memory>

namespace cards {

// Makes the store of a car-park card; the parking subsystem implements it over the backend client and
// the device position, and the composition root hands it to the card coordinator.
class ParkingDetailsStoreFactory {
public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    virtual ~ParkingDetailsStoreFactory() = default;

    // A store that starts loading the car park's details at once, for the planned stay the factory
    // holds and measured from the chosen place when there is one.
    virtual std::shared_ptr<ParkingDetailsStore>
    makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType, const QString& detailUrl,
              const LocationSearchResultPtr& selectedSearchResult) = 0;
};

} // namespace cards

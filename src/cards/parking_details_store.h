#pragma once

#include "map/poi_parking_annotation.h"

namespace cards {

// What the card coordinator does with the store of an open car-park card. The parking subsystem's
// details store implements it; the card store holds it for as long as the card is open.
class ParkingDetailsStore {
public:
    virtual ~ParkingDetailsStore() = default;

    // Stops the running details request, if any.
    virtual void cancelFetchDetails() = 0;
    // The open card follows the map's selected car park: its marker, with its latest price and
    // estimate. This base keeps nothing.
    virtual void updateParking(const map::POIParkingAnnotationPtr& /*searchPoi*/) {}
};

} // namespace cards

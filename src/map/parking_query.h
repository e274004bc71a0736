#pragma once

#include "model/map_region.h"

namespace map {

// The area's parking query, which the parking side runs: the map store hands it the regions it rests
// on, and the cards' retries and re-sorts reach it through the map store.
class ParkingQuery {
public:
    virtual ~ParkingQuery() = default;

    // Queries the parking of a region for the stay; an open car-park card holds it unless forced.
    virtual void fetchPointsOfInterestParking(const model::MapRegion& region, bool shouldUseUserPosition,
                                              bool forceReload) = 0;
    // The same for the map's current region, if any.
    virtual void retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload) = 0;
    // Orders the off-street list again; no request.
    virtual void resortParking() = 0;
};

} // namespace map

#pragma once

namespace cards {

// What the car-park flows ask of the area's parking, which the parking side runs: a query of the
// region the map shows now, and a new order of the off-street list.
class ParkingQuery {
public:
    virtual ~ParkingQuery() = default;

    // Queries the parking of the map's current region, if any; an open car-park card holds it unless
    // forced.
    virtual void retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload) = 0;
    // Orders the off-street list again; no request.
    virtual void resortParking() = 0;
};

} // namespace cards

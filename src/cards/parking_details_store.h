#pragma once

namespace cards {

// What the card coordinator does with the store of an open car-park card. The parking subsystem's
// details store implements it; the card store holds it for as long as the card is open.
class ParkingDetailsStore {
public:
    virtual ~ParkingDetailsStore() = default;

    // Stops the running details request, if any.
    virtual void cancelFetchDetails() = 0;
};

} // namespace cards

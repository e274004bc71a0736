#pragma once

#include "cards/parking_details_store.h"

namespace app {

// A car-park card's store until the parking subsystem's is plugged in: it loads nothing.
class PlaceholderParkingDetailsStore final : public cards::ParkingDetailsStore {
public:
    void cancelFetchDetails() override {}
};

} // namespace app

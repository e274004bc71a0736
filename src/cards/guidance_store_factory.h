#pragma once

#include "cards/guidance_store.h"
#include "cards/guidance_view_state.h"
#include "map/map_store.h"

#include <memory>

namespace cards {

// Makes the stores of a new guidance; the guidance subsystem implements it, and the composition root
// hands it to the card coordinator.
class GuidanceStoreFactory {
public:
    using JourneyDetailItemPtr = map::MapStore::JourneyDetailItemPtr;

    virtual ~GuidanceStoreFactory() = default;

    // A guidance along the journey on its own map store, which it keeps.
    virtual std::shared_ptr<GuidanceStore> makeStore(std::unique_ptr<map::MapStore> mapStore,
                                                     const JourneyDetailItemPtr& journeyDetailItem,
                                                     bool isReroute, bool isRerouting) = 0;
    // The state of a new guidance screen: the arrival view not shown.
    virtual std::shared_ptr<GuidanceViewState> makeViewState() = 0;
};

} // namespace cards

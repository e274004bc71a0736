#pragma once

#include "cards/guidance_store.h"
#include "cards/guidance_view_state.h"
#include <memory>

namespace model {
struct JourneyDetailItem;
}

namespace cards {

// Makes the stores of a new guidance; the guidance subsystem implements it, and the composition root
// hands it to the card coordinator.
class GuidanceStoreFactory {
public:
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;

    virtual ~GuidanceStoreFactory() = default;

    // A guidance along the journey on a map of its own, which it keeps; the screen's map is left as is.
    virtual std::shared_ptr<GuidanceStore> makeStore(const JourneyDetailItemPtr& journeyDetailItem,
                                                     bool isReroute, bool isRerouting) = 0;
    // The state of a new guidance screen: the arrival view not shown.
    virtual std::shared_ptr<GuidanceViewState> makeViewState() = 0;
};

} // namespace cards

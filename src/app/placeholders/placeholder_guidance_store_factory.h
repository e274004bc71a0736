#pragma once

#include "app/placeholders/placeholder_guidance_store.h"
#include "app/placeholders/placeholder_guidance_view_state.h"
#include "cards/guidance_store_factory.h"

namespace app {

// Stands in for the guidance subsystem: the guidance layer opens on a store that guides nowhere.
class PlaceholderGuidanceStoreFactory final : public cards::GuidanceStoreFactory {
public:
    std::shared_ptr<cards::GuidanceStore> makeStore(std::unique_ptr<map::MapStore> mapStore,
                                                    const JourneyDetailItemPtr&, bool, bool) override
    {
        return std::make_shared<PlaceholderGuidanceStore>(std::move(mapStore), std::nullopt);
    }
    std::shared_ptr<cards::GuidanceViewState> makeViewState() override
    {
        return std::make_shared<PlaceholderGuidanceViewState>();
    }
};

} // namespace app

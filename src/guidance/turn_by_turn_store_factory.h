#pragma once

#include "backend/journey_search_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/guidance_store_factory.h"
#include "cards/made_stores.h"
#include "guidance/guidance_tunables.h"
#include "map/navigation_map.h"
#include "platform/notification_center.h"
#include "platform/speech_synthesizer.h"

#include <functional>
#include <memory>

namespace backend {
class LaunchConfigurationStore;
class UserStore;
} // namespace backend

namespace platform {
class Clock;
} // namespace platform

namespace guidance {

class TurnByTurnNavigationStore;
class TurnByTurnNavigationViewState;

// Makes the store and screen state of each new guidance for the card coordinator.
class TurnByTurnStoreFactory final : public cards::GuidanceStoreFactory {
public:
    struct Services {
        backend::JourneySearchDataSource& journeySearch;
        backend::UserLocationDataSource& location;
        backend::TBTFeedbackDataSource& feedback;
        platform::NotificationCenter& notifications;
        const platform::Clock& clock;
        backend::UserStore& userStore;
        const backend::LaunchConfigurationStore& configuration;
        // The process's one speaker, handed to each guidance in turn.
        platform::SpeechSynthesizer& speaker;
        // Makes each guidance's own map, which the guidance keeps.
        std::function<std::unique_ptr<map::NavigationMap>()> makeMap;
    };

    // The services must outlive the factory and its stores.
    explicit TurnByTurnStoreFactory(Services services);

    std::shared_ptr<cards::GuidanceStore> makeStore(const JourneyDetailItemPtr& journeyDetailItem,
                                                    bool isReroute, bool isRerouting) override;
    std::shared_ptr<cards::GuidanceViewState> makeViewState() override;
    // The store and screen state behind the card store's, when this factory made them and they live.
    std::shared_ptr<TurnByTurnNavigationStore> madeStore(const cards::GuidanceStore* held) const;
    std::shared_ptr<TurnByTurnNavigationViewState> madeViewState(const cards::GuidanceViewState* held) const;

    // The guidance settings of the launch configuration as it stands.
    static GuidanceTunables tunables(const backend::LaunchConfigurationStore& configuration);

private:
    Services m_services;
    cards::MadeStores<cards::GuidanceStore, TurnByTurnNavigationStore> m_madeStores;
    cards::MadeStores<cards::GuidanceViewState, TurnByTurnNavigationViewState> m_madeViewStates;
};

} // namespace guidance

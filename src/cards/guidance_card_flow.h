#pragma once

#include "cards/card_flow.h"

namespace cards {

// Guidance over a chosen journey, on a map store of its own.
class GuidanceCardFlow : public CardFlow {
public:
    explicit GuidanceCardFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    void setupTurnByTurnSubscribers();

private:
    void presentTbTNavigation(const CardPresentationViewState::JourneyDetailItemPtr& item);
};

} // namespace cards

#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"

namespace cards {

// Guidance over a chosen journey, on a map store of its own.
class GuidanceCardFlow : public CardFlow {
public:
    static CardFamily family();

    explicit GuidanceCardFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    QList<Rule> rules() override;

private:
    void setupTurnByTurnSubscribers();
    void presentTbTNavigation(const CardPresentationViewState::JourneyDetailItemPtr& item);
};

} // namespace cards

#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"

namespace guidance {

// Guidance over a chosen journey, on a map of its own.
class GuidanceCardFlow : public cards::CardFlow {
public:
    static cards::CardFamily family();

    explicit GuidanceCardFlow(const Shared& shared)
        : cards::CardFlow(shared)
    {
    }

    QList<Rule> rules() override;

private:
    void setupTurnByTurnSubscribers();
    void presentTbTNavigation(const cards::CardPresentationViewState::JourneyDetailItemPtr& item);
};

} // namespace guidance

/*
 * Declares one CardFlow for two linked cards, the destination search and the chosen place's; it
 * passes Shared on to the base, overrides rules() and keeps the setup and presenting steps
 * private.
 */
#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"

namespace cards {

// The destination search and the chosen place's card.
class PlaceCardFlow : public CardFlow {
public:
    static CardFamily family();

    explicit PlaceCardFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    QList<Rule> rules() override;

private:
    void setupSearchDestinationSubscribers();
    void setupSearchResultSubscribers();
    void presentSearchDestinationView();
    void presentSelectedSearchResultView(const CardPresentationViewState::LocationSearchResultPtr& result);
    void closeSearchBehindNewCard(bool presented);
};

} // namespace cards

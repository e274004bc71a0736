#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"

namespace search {

// The destination search and the chosen place's card.
class PlaceCardFlow : public cards::CardFlow {
public:
    static cards::CardFamily family();

    explicit PlaceCardFlow(const Shared& shared)
        : cards::CardFlow(shared)
    {
    }

    QList<Rule> rules() override;

private:
    void setupSearchDestinationSubscribers();
    void setupSearchResultSubscribers();
    void presentSearchDestinationView();
    void
    presentSelectedSearchResultView(const cards::CardPresentationViewState::LocationSearchResultPtr& result);
    void closeSearchBehindNewCard(bool presented);
};

} // namespace search

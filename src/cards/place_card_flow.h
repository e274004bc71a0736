#pragma once

#include "cards/card_flow.h"

namespace cards {

// The destination search and the chosen place's card.
class PlaceCardFlow : public CardFlow {
public:
    explicit PlaceCardFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    void setupSearchDestinationSubscribers();
    void setupSearchResultSubscribers();

private:
    void presentSearchDestinationView();
    void presentSelectedSearchResultView(const CardPresentationViewState::LocationSearchResultPtr& result);
    void closeSearchBehindNewCard(bool presented);
};

} // namespace cards

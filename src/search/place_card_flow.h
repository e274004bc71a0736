#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/card_map.h"

#include <memory>

namespace search {

// The destination search and the chosen place's card. The place the map shows chosen is the family's
// own: its flow hands it to the map as it is made, keeps it following the card store's, and offers it to
// the other families through the coordinator's steps.
class PlaceCardFlow : public cards::CardFlow {
public:
    static cards::CardFamily family();

    PlaceCardFlow(const Shared& shared, std::shared_ptr<map::ChosenPlace> place);

    QList<Rule> rules() override;

private:
    void setupSearchDestinationSubscribers();
    void setupSearchResultSubscribers();
    void presentSearchDestinationView();
    void
    presentSelectedSearchResultView(const cards::CardPresentationViewState::LocationSearchResultPtr& result);
    void closeSearchBehindNewCard(bool presented);

    const std::shared_ptr<map::ChosenPlace> m_place;
};

} // namespace search

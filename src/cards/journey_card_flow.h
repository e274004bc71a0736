#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"

namespace cards {

// The journey planner and its date picker, the journey details card, and the favourites picked as a
// journey's end.
class JourneyCardFlow : public CardFlow {
public:
    // The planner keeps the home card from its home page.
    static CardFamily family();

    explicit JourneyCardFlow(const Shared& shared);

    QList<Rule> rules() override;

private:
    void setupJourneySearchSubscribers();
    void setupJourneyDetailsSubscribers();
    void setupPickerDateTimeSubscribers();
    // See the coordinator's members of the same names.
    void quickSelectFavouriteItemForRouting(const model::FavouriteItem& item);
    void quickSelectFavouritePOIItemForRouting(const model::PointOfInterest& pointOfInterest);
    void presentJourneySearchView(const CardPresentationViewState::JourneySearchRequest& request);
    void presentJourneyDetailsCard(const CardPresentationViewState::JourneyDetailItemPtr& item);
    void journeyDetailsCardClosed();
    void presentPickerDateTimeView();
};

} // namespace cards

#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"

namespace journeys {

// The journey planner and its date picker, the journey details card, and the favourites picked as a
// journey's end.
class JourneyCardFlow : public cards::CardFlow {
public:
    // The planner keeps the home card from its home page.
    static cards::CardFamily family();

    explicit JourneyCardFlow(const Shared& shared);

    QList<Rule> rules() override;

private:
    void setupJourneySearchSubscribers();
    void setupJourneyDetailsSubscribers();
    void setupPickerDateTimeSubscribers();
    // See the coordinator's members of the same names.
    void quickSelectFavouriteItemForRouting(const model::FavouriteItem& item);
    void quickSelectFavouritePOIItemForRouting(const model::PointOfInterest& pointOfInterest);
    void presentJourneySearchView(const cards::CardPresentationViewState::JourneySearchRequest& request);
    void presentJourneyDetailsCard(const cards::CardPresentationViewState::JourneyDetailItemPtr& item);
    void journeyDetailsCardClosed();
    void presentPickerDateTimeView();
};

} // namespace journeys

#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/card_map.h"
#include "map/favourite_item_annotation.h"
#include "map/pin_on_map_annotation.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"
#include "rx/cancellable.h"

#include <memory>

namespace search {

// Pins on the map: a dropped pin and its naming lookup, results shown on the map, favourite places'
// pins, and when a long press may drop a pin. The pins are the family's own: its flow hands them to the
// map as it is made and offers them to the other families through the coordinator's steps.
class PinCardFlow : public cards::CardFlow {
public:
    // A dropped pin's card closes the stop's and the car park's cards, a favourite's pin also the
    // chosen place's; finding on the map, results on the map and a dropped pin keep the home card from
    // its home page.
    // The pins are made with it unless given (ones the map was shown before the cards came).
    static cards::CardFamily family(std::shared_ptr<map::ShownPins> pins = nullptr);

    PinCardFlow(const Shared& shared, std::shared_ptr<map::ShownPins> pins);

    QList<Rule> rules() override;

private:
    void setupPinOnMapSubscribers();
    void setupViewSearchItemsOnMapSubscribers();
    void setupFavouritePinOnMapSubscribers();
    void setupLongPressAllowanceSubscriber();
    // See the coordinator's members of the same names.
    void hidePinOnMapDetailPopup();
    void presentFavouriteItemOnMap(const model::FavouriteItem& item, bool unFavourited);

    using DestinationResultPtr = std::shared_ptr<const model::DestinationResult>;

    void presentPinOnMapCard(const cards::CardPresentationViewState::PinOnMapCardRequest& request);
    // Makes the place the chosen one and shows its pin and card.
    void handleDestinationResult(const map::PinOnMapAnnotationPtr& annotation,
                                 const DestinationResultPtr& result, bool isForReviewing);
    // Starts the reverse place lookup of a pressed point, in place of any running one.
    void searchDestination(const model::Coordinate& coordinate, const map::PinOnMapAnnotationPtr& annotation);
    void placeSearchAnswered(const map::PinOnMapAnnotationPtr& annotation, const DestinationResultPtr& place);
    void cancelPlaceSearch();
    void presentSearchItemsOnMap(const cards::CardPresentationViewState::SearchItemsOnMapRequest& request);
    void presentFavouritedPinOnMapCard(const map::FavouriteItemAnnotationPtr& annotation);

    const std::shared_ptr<map::ShownPins> m_pins;
    // The running reverse place lookup and the pin it names.
    rx::Cancellable m_placeSearchCancellable;
    map::PinOnMapAnnotationPtr m_placeSearchPin;
};

} // namespace search

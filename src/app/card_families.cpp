/*
 * Gathers the map screen's card families into one list by asking each card flow for its own, in a
 * fixed order. Only the parking flow is given anything to work with.
 */
#include "app/card_families.h"

#include "favourites/favourites_session_flow.h"
#include "guidance/guidance_card_flow.h"
#include "journeys/journey_card_flow.h"
#include "parking/parking_card_flow.h"
#include "search/pin_card_flow.h"
#include "search/place_card_flow.h"
#include "stops/stop_card_flow.h"

#include <utility>

namespace app {

cards::CardFamilies cardFamilies(std::shared_ptr<map::ParkingSelection> parkingSelection)
{
    cards::CardFamilies families;
    families.append(stops::StopCardFlow::family());
    // The pointer is moved because nothing here needs it afterwards; a null one is passed on too.
    families.append(parking::ParkingCardFlow::family(std::move(parkingSelection)));
    families.append(search::PlaceCardFlow::family());
    families.append(journeys::JourneyCardFlow::family());
    families.append(guidance::GuidanceCardFlow::family());
    families.append(search::PinCardFlow::family());
    families.append(favourites::FavouritesSessionFlow::family());
    return families;
}

} // namespace app

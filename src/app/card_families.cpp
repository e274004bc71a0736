#include "app/card_families.h"

#include "cards/favourites_session_flow.h"
#include "cards/guidance_card_flow.h"
#include "cards/journey_card_flow.h"
#include "cards/parking_card_flow.h"
#include "cards/pin_card_flow.h"
#include "cards/place_card_flow.h"
#include "cards/stop_card_flow.h"

namespace app {

cards::CardFamilies cardFamilies()
{
    cards::CardFamilies families;
    families.append(cards::StopCardFlow::family());
    families.append(cards::ParkingCardFlow::family());
    families.append(cards::PlaceCardFlow::family());
    families.append(cards::JourneyCardFlow::family());
    families.append(cards::GuidanceCardFlow::family());
    families.append(cards::PinCardFlow::family());
    families.append(cards::FavouritesSessionFlow::family());
    return families;
}

} // namespace app

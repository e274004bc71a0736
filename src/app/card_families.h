#pragma once

#include "cards/card_family.h"
#include "map/card_map.h"

#include <memory>

namespace app {

// Every card family of the map screen, as its coordinator registers them: one line each. The parking
// family keeps the car-park selection given (one the screen shares with the car-park card's slot), else
// one of its own.
cards::CardFamilies cardFamilies(std::shared_ptr<map::ParkingSelection> parkingSelection = nullptr);

} // namespace app

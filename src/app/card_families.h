#pragma once

#include "cards/card_family.h"

namespace app {

// Every card family of the map screen, as its coordinator registers them: one line each.
cards::CardFamilies cardFamilies();

} // namespace app

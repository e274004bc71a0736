#pragma once

#include "model/journey_leg_type.h"

#include <QString>

namespace parking {

// The travel text of a car park d metres away: for walking the time at 1.1111 m/s ("5 min "), else
// the distance ("999m ", "2.5km "). Each text ends with a blank.
QString buildEtaText(double distance, model::JourneyLegType type);

} // namespace parking

#pragma once

#include "model/hour.h"

#include <QString>

namespace parking {

// The texts of one opening interval ("HH:mm" to "HH:mm") as the car-park views show them.
namespace timable {

// The closing time in 12-hour form; a "00:00" close that differs from the opening is midnight,
// "12:00am".
QString displayCloseTime(const model::Hour& hour);
// The opening time in 12-hour form, without its "am"/"pm" when the closing time shows the same
// suffix: "8:00" for 08:00 to 11:30, "8:00am" for 08:00 to 18:00.
QString displayOpenTime(const model::Hour& hour);
// "24hrs" when the two texts agree, else the opening, " - " and the closing.
QString displayTimes(const model::Hour& hour);
// Open around the clock: the two texts agree.
bool isAroundTheClock(const model::Hour& hour);

} // namespace timable

} // namespace parking

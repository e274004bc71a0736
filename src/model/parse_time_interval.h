#pragma once

#include <QString>

namespace model {

// A duration in seconds as days, hours and minutes ("1 h 30 min "): each part above zero adds its
// number, a blank, its unit and a blank. Below 60 s (negative included) it is "1 " and the minute unit.
QString parseTimeInterval(double seconds);

} // namespace model

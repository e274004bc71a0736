#pragma once

#include <QString>

namespace kit {

class DurationFormatter {
public:
    // Minutes as "45 mins", "2 hrs 15 mins", "1 hr": the number, a blank and the unit word.
    static QString formatAsHoursMins(int minutes);
    // Remaining seconds as "1h 5min"; under a minute reads as one minute.
    static QString convertToHM(int seconds);
};

} // namespace kit

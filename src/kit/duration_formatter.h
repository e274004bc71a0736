#pragma once

#include <QString>

namespace kit {

class DurationFormatter {
public:
    // Minutes as "45 mins", "2 hrs 15 mins", "1 hr": the number, a blank and the unit word.
    static QString formatAsHoursMins(int minutes);
    // Remaining seconds as "1h 5min"; under a minute reads as one minute.
    static QString convertToHM(int seconds);
    // Minutes as a screen reader says them: "1 hour 5 minutes", "11 minutes", "1 minute".
    static QString spokenHoursMins(int minutes);
    // A text holding durations as the screen shows them ("1h 5min", "11mins", "2 hrs 15 mins early")
    // with each duration in words as a screen reader says it ("1 hour 5 minutes"); the rest as it stands.
    static QString spoken(const QString& shown);
};

} // namespace kit

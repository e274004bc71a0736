#pragma once

#include "kit/request_time_formatter.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace platform {
class Clock;
}

namespace kit {

// The app's date texts. Display texts follow the device's locale (names, digits, calendar) and the zone
// the caller gives; nothing is kept between calls.
struct LumraDateFormatters {
    struct API {
        // The request-time formatter in the given zone (the device's, as a rule).
        static RequestTimeFormatter requestOut(const QTimeZone& timezone);
    };

    struct Output {
        // "h:mma" with "am"/"pm": 9:05am.
        static QString timeOutHmm(const QDateTime& from, const QTimeZone& withTimeZone,
                                  const QLocale& deviceLocale);
        static QString timeOut(const QDateTime& from, const QTimeZone& withTimeZone,
                               const QLocale& deviceLocale);
        // The clock time, and ", " with the "EEE MMM d" date unless the date is today in the device's zone.
        static QString relativeTimeDateOutput(const QDateTime& from, const QTimeZone& withTimeZone,
                                              const platform::Clock& device);
        // "EEE MMM d": Wed Mar 6.
        static QString dayMonthOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                   const QLocale& deviceLocale);
        // "d MMM HH:mm": 5 Mar 14:30.
        static QString dateTimeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                          const QLocale& deviceLocale);
        // "HH:mm": 14:30.
        static QString timeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                      const QLocale& deviceLocale);
    };
};

} // namespace kit

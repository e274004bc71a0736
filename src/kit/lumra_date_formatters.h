#pragma once

#include "kit/request_time_formatter.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace kit {

// The app's date texts. Display texts follow the device's locale (names, digits, calendar) from the
// installed platform::Clock and the zone the caller gives; nothing is kept between calls.
struct LumraDateFormatters {
    struct API {
        // The request-time formatter in the given zone, else the device's zone.
        static RequestTimeFormatter requestOut(const std::optional<QTimeZone>& timezone = std::nullopt);
    };

    struct Output {
        // "h:mma" with "am"/"pm": 9:05am.
        static QString timeOutHmm(const QDateTime& from, const QTimeZone& withTimeZone);
        static QString timeOut(const QDateTime& from, const QTimeZone& withTimeZone);
        // The clock time, and ", " with the "EEE MMM d" date unless the date is today in the device's zone.
        static QString relativeTimeDateOutput(const QDateTime& from, const QTimeZone& withTimeZone);
        // "EEE MMM d": Wed Mar 6.
        static QString dayMonthOut(const QDateTime& from, const QTimeZone& withTimeZone);
        // "d MMM HH:mm": 5 Mar 14:30.
        static QString dateTimeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone);
        // "HH:mm": 14:30.
        static QString timeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone);
    };
};

} // namespace kit

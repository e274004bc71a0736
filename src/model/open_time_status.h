#pragma once

#include "model/opening_hour.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace model {

// A car park's status for a planned stay.
enum class OpenTimeStatus { closes_soon, open, closed };

QString rawValue(OpenTimeStatus status);
std::optional<OpenTimeStatus> openTimeStatusFromRawValue(QStringView text);

// The status of a stay over a car park's weekly hours. Weekdays, days and times of day are read in the
// car parks' own zone ("Australia/Melbourne"), whatever the device's; `now` is the device's clock. A stay
// under way (its start not after now) is judged at the current time; a stay that starts later is judged at
// its start and its end, the end's last minute being the one before the end itself; closes soon means open
// but closing within 30 minutes on the current day. Overnight hours closing soon before midnight run on, so
// they are open; closing soon in the morning is closes soon. A stay over several days is never closes soon. A
// day whose hours end at 23:59 (or midnight) runs on into a next day that opens at midnight, as
// round-the-clock hours are often published. An empty list gives closed.
OpenTimeStatus openTimeStatus(const QDateTime& startDate, const QDateTime& endDate,
                              const QList<OpeningHour>& openingHours, const QDateTime& now);

// The entry for the date's weekday in the car parks' zone, else the list's first entry; nothing for an
// empty list. "holiday" and "other" entries never match a weekday.
std::optional<OpeningHour> startParkingDateWorkingHours(const QDateTime& date,
                                                        const QList<OpeningHour>& openingHours);

// "HH:mm" as minutes since midnight: blanks removed, then hours x 60 + minutes, each part that is no
// number counting 0; a text without ":" is 0. "24:00" is 1440.
double toDoubleHHmm(QStringView text);

// "HH:mm" in 12-hour form without a blank: "08:05" -> "8:05am", "00:30" -> "12:30am",
// "13:45" -> "1:45pm"; the end of the day "24:00" reads "12:00am", like "00:00". A text without ":"
// comes back trimmed and unchanged.
QString tohhmma(QStringView text);

} // namespace model

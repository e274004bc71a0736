#pragma once

#include <QDate>
#include <QStringList>

namespace platform {
class Clock;
}

namespace kit {

// The rows of a date-and-time picker's day wheel, the calendar days from `first` to `last` (both
// included, none when `last` is before `first`), in the clock's locale.
struct PickerDays {
    // As the wheel shows them: "Mon 14 Dec".
    QStringList titles;
    // As a person says them: "Today" and "Tomorrow" on the clock's calendar, else "Monday 14 December".
    QStringList spokenTitles;

    static PickerDays between(const platform::Clock& clock, QDate first, QDate last);
};

} // namespace kit

/*
 * Builds the day wheel's two lists in a single pass, adding one entry to each per day, so the same
 * index names the same day in both.
 */
#include "kit/ui/picker_days.h"

#include "kit/localized_string.h"
#include "platform/clock.h"

namespace kit {

PickerDays PickerDays::between(const platform::Clock& clock, QDate first, QDate last)
{
    const QLocale locale = clock.locale();
    // The zone decides the date: 23:30 UTC on the 14th is already the 15th at UTC+1.
    const QDate today = clock.now().toTimeZone(clock.timeZone()).date();
    PickerDays days;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        days.titles.append(locale.toString(day, QStringLiteral("ddd d MMM")));
        if (day == today)
            days.spokenTitles.append(LocalizedString::text(QStringLiteral("accessibility_today")));
        else if (day == today.addDays(1))
            days.spokenTitles.append(LocalizedString::text(QStringLiteral("accessibility_tomorrow")));
        else
            days.spokenTitles.append(locale.toString(day, QStringLiteral("dddd d MMMM")));
    }
    return days;
}

} // namespace kit

/*
 * Splits a duration into days, hours and minutes by taking whole units off a remainder, then joins
 * the nonzero parts with unit texts from the string table. Leftover seconds are dropped: 90061 s
 * gives 1 day, 1 hour and 1 minute.
 */
#include "model/parse_time_interval.h"

#include "platform/string_table.h"

#include <cmath>

namespace model {

namespace {

QString unit(const char* key)
{
    return platform::StringTable::text(QString::fromLatin1(key));
}

// Whole numbers beyond 64 bits are written in full rather than wrapped.
QString digits(double whole)
{
    // The bound sits just under 2^63, about 9.22e18, because casting a double outside qint64's
    // range is undefined; infinity fails the test as well.
    if (std::fabs(whole) < 9.2e18)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

} // namespace

QString parseTimeInterval(double seconds)
{
    if (!(seconds >= 60)) // NaN reads as below a minute
        return QStringLiteral("1 ") + unit("unit_min_text");
    double rest = seconds;
    double days = 0, hours = 0;
    if (rest >= 86400) {
        days = std::trunc(rest / 86400);
        rest -= days * 86400;
    }
    if (rest >= 3600) {
        hours = std::trunc(rest / 3600);
        rest -= hours * 3600;
    }
    const double minutes = std::trunc(rest / 60);
    QString text;
    if (days > 0)
        text += digits(days) + QLatin1Char(' ') + unit("unit_day_text") + QLatin1Char(' ');
    if (hours > 0)
        text += digits(hours) + QLatin1Char(' ') + unit("unit_hour_text") + QLatin1Char(' ');
    if (minutes > 0)
        text += digits(minutes) + QLatin1Char(' ') + unit("unit_min_text") + QLatin1Char(' ');
    return text;
}

} // namespace model

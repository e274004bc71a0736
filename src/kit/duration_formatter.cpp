#include "kit/duration_formatter.h"

#include "kit/localized_string.h"

namespace kit {

namespace {

QString part(int n, const char* key)
{
    return QString::number(n) + QLatin1Char(' ') + LocalizedString::countFormat(QString::fromLatin1(key), n);
}

} // namespace

QString DurationFormatter::formatAsHoursMins(int minutes)
{
    const int m = minutes % 60;
    const int h = minutes / 60;
    if (minutes < 60)
        return part(m, "shared_mins");
    QString out = part(h, "shared_hrs");
    if (m >= 1)
        out += QLatin1Char(' ') + part(m, "shared_mins");
    return out;
}

QString DurationFormatter::convertToHM(int seconds)
{
    const int h = seconds / 3600;
    const int r = seconds % 3600;
    const int m = r / 60;
    QString out;
    if (seconds >= 3600)
        out +=
            QString::number(h) + LocalizedString::TbTNavigation::remain_time_unit_hour() + QLatin1Char(' ');
    if (r >= 60)
        out += QString::number(m) + LocalizedString::TbTNavigation::remain_time_unit_minute();
    if (out.isEmpty())
        out = QStringLiteral("1") + LocalizedString::TbTNavigation::remain_time_unit_minute();
    return out;
}

} // namespace kit

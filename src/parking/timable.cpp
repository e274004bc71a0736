/*
 * Turns an opening interval into display text, with the opening time shaped by how the closing
 * time reads.
 */
#include "parking/timable.h"

#include "model/open_time_status.h"

namespace parking::timable {

namespace {

const QString midnight = QStringLiteral("00:00");

} // namespace

bool isAroundTheClock(const model::Hour& hour)
{
    return hour.openTime == hour.closeTime;
}

QString displayCloseTime(const model::Hour& hour)
{
    // Midnight at both ends skips this case; displayTimes has already answered "24hrs" for it.
    if (hour.closeTime == midnight && hour.openTime != midnight)
        return QStringLiteral("12:00am");
    return model::tohhmma(hour.closeTime);
}

QString displayOpenTime(const model::Hour& hour)
{
    QString open = model::tohhmma(hour.openTime);
    const QString close = displayCloseTime(hour);
    // 13:00 to 18:30 gives "1:00 - 6:30pm", while 20:00 to 00:00 keeps both suffixes, "8:00pm -
    // 12:00am".
    for (const QLatin1String suffix : {QLatin1String("am"), QLatin1String("pm")}) {
        if (open.endsWith(suffix) && close.endsWith(suffix)) {
            open.remove(QLatin1String("am"));
            open.remove(QLatin1String("pm"));
            break;
        }
    }
    return open;
}

QString displayTimes(const model::Hour& hour)
{
    if (isAroundTheClock(hour))
        return QStringLiteral("24hrs");
    return displayOpenTime(hour) + QStringLiteral(" - ") + displayCloseTime(hour);
}

} // namespace parking::timable

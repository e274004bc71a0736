/*
 * Takes the current UTC time and converts it to whatever zone the system reports at that call.
 */
#include "platform/system_clock.h"

namespace platform {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc().toTimeZone(timeZone());
}

QTimeZone SystemClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

QLocale SystemClock::locale() const
{
    return QLocale::system();
}

} // namespace platform

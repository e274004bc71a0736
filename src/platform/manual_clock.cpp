/*
 * Stores the instant in UTC and applies the zone only on reading, so changing the zone keeps the
 * instant.
 */
#include "platform/manual_clock.h"

namespace platform {

ManualClock::ManualClock()
    : ManualClock(QDateTime(QDate(2023, 5, 1), QTime(0, 0), Qt::UTC), QTimeZone::utc())
{
}

ManualClock::ManualClock(const QDateTime& now, const QTimeZone& zone, const QLocale& locale)
    : m_now(now.toUTC())
    , m_zone(zone)
    , m_locale(locale)
{
}

} // namespace platform

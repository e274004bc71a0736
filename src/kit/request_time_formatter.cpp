/*
 * Delegates to the shared wire format, using the stored time zone.
 */
#include "kit/request_time_formatter.h"

#include "model/wire_date.h"

namespace kit {

QString RequestTimeFormatter::string(const QDateTime& date) const
{
    return model::WireDate::format(date, m_timeZone, model::WireDate::Pattern::zeroSeconds);
}

} // namespace kit

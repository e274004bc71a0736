#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace kit {

// Writes request times to the minute, "yyyy-MM-dd'T'HH:mm:00ZZZZZ": seconds always 00, the offset as
// "+10:00", or "Z" at offset zero. Always ASCII digits on the Gregorian calendar, whatever the
// device's locale and calendar, since the backend reads these times.
class RequestTimeFormatter {
public:
    explicit RequestTimeFormatter(const QTimeZone& timeZone)
        : m_timeZone(timeZone)
    {
    }

    QString string(const QDateTime& date) const;
    const QTimeZone& timeZone() const { return m_timeZone; }

private:
    QTimeZone m_timeZone;
};

} // namespace kit

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace model {

// Reads and writes the backend's timestamps. Fixed ASCII patterns on the Gregorian calendar: never
// the device's locale, calendar or digits.
class WireDate {
public:
    enum class Pattern {
        // "yyyy-MM-dd'T'HH:mm:ssZZZZZ": 2023-04-05T17:30:12+10:00, or ...Z at offset 0
        seconds,
        // "yyyy-MM-dd'T'HH:mm:00ZZZZZ": the request-time form, seconds always "00"
        zeroSeconds,
        // "yyyy-MM-dd'T'HH:mm:ss.SZ": 2023-04-05T17:30:12.5+1000, tenths of a second and a basic offset
        fractionalSeconds,
    };

    // Reads "yyyy-MM-dd'T'HH:mm:ss" followed by "Z" or "+hh:mm"/"-hh:mm", honouring that offset.
    // Any other text (missing seconds, no 'T', no offset, out-of-range fields) gives no date.
    static std::optional<QDateTime> parse(QStringView text);
    static std::optional<QDateTime> parse(QStringView text, Pattern pattern);

    // Writes the instant as seen in the given zone.
    static QString format(const QDateTime& date, const QTimeZone& zone, Pattern pattern = Pattern::seconds);
};

} // namespace model

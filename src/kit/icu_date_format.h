#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace kit {

// One display date written with an ICU pattern ("EEE MMM d", "h:mma"): the locale's own names,
// digits and calendar, in the given zone. Formatters are kept per thread.
class IcuDateFormat {
public:
    struct AmPm {
        QString am;
        QString pm;
    };

    static QString format(const QDateTime& date, const QTimeZone& timeZone, const QLocale& locale,
                          const QString& pattern, const std::optional<AmPm>& amPm = std::nullopt);
};

} // namespace kit

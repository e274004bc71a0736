#include "kit/icu_date_format.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace kit {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return icu::Locale("en_US_POSIX");
    return icu::Locale(locale.name().toUtf8().constData());
}

// Named zones go by their id; zones ICU does not know (Qt's fixed "UTC+10:00") by their offset at
// that instant.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& date)
{
    if (!zone.isValid())
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone.id()))));
    if (*tz == icu::TimeZone::getUnknown()) {
        tz = std::make_unique<icu::SimpleTimeZone>(zone.offsetFromUtc(date) * 1000,
                                                   toIcu(QString::fromUtf8(zone.id())));
    }
    return tz;
}

} // namespace

QString IcuDateFormat::format(const QDateTime& date, const QTimeZone& timeZone, const QLocale& locale,
                              const QString& pattern, const std::optional<AmPm>& amPm)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), icuLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    if (amPm) {
        icu::DateFormatSymbols symbols(*formatter.getDateFormatSymbols());
        const icu::UnicodeString strings[2] = {toIcu(amPm->am), toIcu(amPm->pm)};
        symbols.setAmPmStrings(strings, 2);
        formatter.setDateFormatSymbols(symbols);
    }
    formatter.adoptTimeZone(icuZone(timeZone, date).release());
    icu::UnicodeString out;
    formatter.format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace kit

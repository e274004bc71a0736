#include "kit/icu_date_format.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <unordered_map>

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

QString localeName(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QStringLiteral("en_US_POSIX") : locale.name();
}

// Building a formatter loads the locale's symbols and calendar: far dearer than formatting, so each
// thread keeps one per pattern, locale, am/pm texts and zone. A handful are in use at any time; the
// bound only guards against a caller cycling through many.
constexpr std::size_t kMaxCachedFormatters = 64;

struct ThreadCache {
    std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    // Whether ICU knows a zone by its id; unknown ones (Qt's fixed "UTC+10:00") go by their offset.
    std::unordered_map<QByteArray, bool> zoneKnown;
};

ThreadCache& threadCache()
{
    thread_local ThreadCache cache;
    return cache;
}

bool icuKnowsZone(ThreadCache& cache, const QByteArray& id)
{
    const auto found = cache.zoneKnown.find(id);
    if (found != cache.zoneKnown.end())
        return found->second;
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(id))));
    const bool known = *tz != icu::TimeZone::getUnknown();
    if (cache.zoneKnown.size() >= kMaxCachedFormatters)
        cache.zoneKnown.clear();
    cache.zoneKnown.emplace(id, known);
    return known;
}

// Named zones go by their id; zones ICU does not know by their offset at that instant. The key tells
// apart every zone this makes differently.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, bool known, int offsetSeconds)
{
    if (!zone.isValid())
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    const icu::UnicodeString id = toIcu(QString::fromUtf8(zone.id()));
    if (known)
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id));
    return std::make_unique<icu::SimpleTimeZone>(offsetSeconds * 1000, id);
}

} // namespace

QString IcuDateFormat::format(const QDateTime& date, const QTimeZone& timeZone, const QLocale& locale,
                              const QString& pattern, const std::optional<AmPm>& amPm)
{
    ThreadCache& cache = threadCache();
    const QChar sep(0x1f);
    const QString name = localeName(locale);
    bool known = false;
    int offset = 0;
    QString key = pattern + sep + name + sep;
    if (amPm)
        key += amPm->am + sep + amPm->pm;
    key += sep;
    if (timeZone.isValid()) {
        const QByteArray id = timeZone.id();
        known = icuKnowsZone(cache, id);
        key += QString::fromUtf8(id);
        if (!known) {
            offset = timeZone.offsetFromUtc(date);
            key += sep + QString::number(offset);
        }
    }

    auto found = cache.formatters.find(key);
    if (found == cache.formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter =
            std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icu::Locale(name.toUtf8().constData()), status);
        if (U_FAILURE(status))
            return {};
        if (amPm) {
            icu::DateFormatSymbols symbols(*formatter->getDateFormatSymbols());
            const icu::UnicodeString strings[2] = {toIcu(amPm->am), toIcu(amPm->pm)};
            symbols.setAmPmStrings(strings, 2);
            formatter->setDateFormatSymbols(symbols);
        }
        formatter->adoptTimeZone(icuZone(timeZone, known, offset).release());
        if (cache.formatters.size() >= kMaxCachedFormatters)
            cache.formatters.clear();
        found = cache.formatters.emplace(key, std::move(formatter)).first;
    } else if (!timeZone.isValid()) {
        // The process's zone may have changed since the formatter was made.
        found->second->adoptTimeZone(icu::TimeZone::createDefault());
    }
    icu::UnicodeString out;
    found->second->format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace kit

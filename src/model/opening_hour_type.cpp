/*
 * Ties each kind of day to its raw text and to the string table key of its name. One table serves
 * the conversions both ways, the full list and the displayed name.
 */
#include "model/opening_hour_type.h"

#include "platform/string_table.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    const char16_t* raw;
    const char16_t* key;
};

// Indexed by the enumerator's number, so the order must follow OpeningHourType. The weekdays must
// also stay first, Monday to Sunday: the opening status casts dayOfWeek() - 1 to this type, so
// Wednesday, 3, becomes 2, wed.
constexpr std::array<Entry, 9> entries{{
    {u"mon", u"day_in_week_monday"},
    {u"tue", u"day_in_week_tuesday"},
    {u"wed", u"day_in_week_wednesday"},
    {u"thu", u"day_in_week_thursday"},
    {u"fri", u"day_in_week_friday"},
    {u"sat", u"day_in_week_saturday"},
    {u"sun", u"day_in_week_sunday"},
    {u"holiday", u"day_in_week_public_holiday"},
    {u"other", u"day_in_week_other"},
}};

} // namespace

QString rawValue(OpeningHourType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<OpeningHourType> openingHourTypeFromRawValue(QStringView text)
{
    return RawValueTable<OpeningHourType>::find(entries, &Entry::raw, text);
}

QList<OpeningHourType> allOpeningHourTypes()
{
    return RawValueTable<OpeningHourType>::all(entries.size());
}

QString displayText(OpeningHourType type)
{
    return platform::StringTable::text(QString::fromUtf16(entries[size_t(type)].key));
}

} // namespace model

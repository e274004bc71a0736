/*
 * Maps leg types to their wire words and localised titles through one table. Going from type to
 * text indexes the table by enum value; going from text to type searches it.
 */
#include "model/journey_leg_type.h"

#include "model/localized_text.h"
#include "platform/string_table.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    JourneyLegType type;
    const char16_t* raw;
    const char16_t* titleKey;
    bool plural;
};

constexpr std::array<Entry, 7> entries{{
    {JourneyLegType::walk, u"walk", u"journey_type_walk", false},
    {JourneyLegType::cycle, u"bicycle", u"journey_type_cycle", false},
    {JourneyLegType::drive, u"road", u"journey_type_drive", false},
    {JourneyLegType::train, u"train", u"trains", true},
    {JourneyLegType::tram, u"tram", u"trams", true},
    {JourneyLegType::bus, u"bus", u"buses", true},
    {JourneyLegType::ferry, u"ferry", u"ferries", true},
}};
// Row i must describe the enum value i, because rawValue() and title() index without a search. A
// misplaced row would give another type's text.
static_assert(RawValueTable<JourneyLegType>::inOrder(entries));

} // namespace

QString rawValue(JourneyLegType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<JourneyLegType> journeyLegTypeFromRawValue(QStringView text)
{
    return RawValueTable<JourneyLegType>::find(entries, &Entry::raw, text);
}

QString title(JourneyLegType type)
{
    const Entry& e = entries[size_t(type)];
    const QString key = QString::fromUtf16(e.titleKey);
    // The count of 1 selects the singular form, so "trains" gives the title for one train.
    return e.plural ? LocalizedText::plural(key, 1) : platform::StringTable::text(key);
}

} // namespace model

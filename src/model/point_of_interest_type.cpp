/*
 * Translates stop kinds to and from their wire texts and gives their plural titles, all from one
 * table indexed by the enumeration's value.
 */
#include "model/point_of_interest_type.h"

#include "model/localized_text.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    PointOfInterestType type;
    QStringView raw;
    const char16_t* pluralKey;
};

constexpr std::array<Entry, 6> entries{{
    {PointOfInterestType::train_station, u"train_station", u"trains"},
    {PointOfInterestType::tram_stop, u"tram_stop", u"trams"},
    {PointOfInterestType::bus_stop, u"bus_stop", u"buses"},
    {PointOfInterestType::ferry_stop, u"ferry_stop", u"ferries"},
    {PointOfInterestType::night_bus_stop, u"night_bus_stop", u"buses"},
    {PointOfInterestType::vline_station, u"vline_station", u"trains"},
}};
// This checks the order of the rows, not their number: a case added to the enumeration needs its
// row here too, since entry() indexes without a bounds check.
static_assert(RawValueTable<PointOfInterestType>::inOrder(entries));

const Entry& entry(PointOfInterestType type)
{
    return entries[size_t(type)];
}

} // namespace

QString rawValue(PointOfInterestType type)
{
    return entry(type).raw.toString();
}

std::optional<PointOfInterestType> pointOfInterestTypeFromRawValue(QStringView text)
{
    // The match is exact, case included; an unknown text gives nullopt.
    return RawValueTable<PointOfInterestType>::find(entries, &Entry::raw, text);
}

QList<PointOfInterestType> allPointOfInterestTypes()
{
    return RawValueTable<PointOfInterestType>::all(entries.size());
}

QString titlePlural(PointOfInterestType type)
{
    // The count 2 selects the plural form; bus_stop and night_bus_stop share the key "buses".
    return LocalizedText::capitalized(LocalizedText::plural(QString::fromUtf16(entry(type).pluralKey), 2));
}

} // namespace model

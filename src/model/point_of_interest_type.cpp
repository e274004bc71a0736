#include "model/point_of_interest_type.h"

#include "model/localized_text.h"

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
    for (const auto& e : entries) {
        if (text == e.raw)
            return e.type;
    }
    return std::nullopt;
}

QList<PointOfInterestType> allPointOfInterestTypes()
{
    QList<PointOfInterestType> all;
    for (const auto& e : entries)
        all.append(e.type);
    return all;
}

QString titlePlural(PointOfInterestType type)
{
    return LocalizedText::capitalized(LocalizedText::plural(QString::fromUtf16(entry(type).pluralKey), 2));
}

} // namespace model

/*
 * Maps LocationType to its raw text and back through one table, which also gives the size for the
 * list of all types.
 */
#include "model/location_type.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {
// Indexed by the enumerator's number, so the order must follow LocationType: station is 2 and
// gives "station".
constexpr std::array<const char16_t*, 4> raws{u"location", u"airport", u"station", u"transit_hub"};
}

QString rawValue(LocationType type)
{
    return QString::fromUtf16(raws[size_t(type)]);
}

std::optional<LocationType> locationTypeFromRawValue(QStringView text)
{
    return RawValueTable<LocationType>::find(raws, text);
}

QList<LocationType> allLocationTypes()
{
    return RawValueTable<LocationType>::all(raws.size());
}

} // namespace model

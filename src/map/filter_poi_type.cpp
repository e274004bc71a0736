/*
 * Converts filter kinds to their raw texts and back through one shared table.
 */
#include "map/filter_poi_type.h"

#include "model/raw_value_table.h"

#include <array>

namespace map {

namespace {
// The order must match FilterPOIType's enumerators, which index the table: parking is 2, so
// raws[2] is u"parking".
constexpr std::array<const char16_t*, 5> raws{u"none", u"cycling", u"parking", u"petrol",
                                              u"public_transport"};
}

QString rawValue(FilterPOIType type)
{
    return QString::fromUtf16(raws[size_t(type)]);
}

std::optional<FilterPOIType> filterPOITypeFromRawValue(QStringView text)
{
    return model::RawValueTable<FilterPOIType>::find(raws, text);
}

QList<FilterPOIType> allFilterPOITypes()
{
    return model::RawValueTable<FilterPOIType>::all(raws.size());
}

} // namespace map

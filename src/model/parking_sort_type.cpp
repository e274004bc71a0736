/*
 * Converts the sort order to and from its raw text; raws must stay in enum order, since rawValue
 * indexes it by enumerator.
 */
#include "model/parking_sort_type.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {
constexpr std::array<const char16_t*, 2> raws{u"distance", u"price"};
}

QString rawValue(ParkingSortType type)
{
    return QString::fromUtf16(raws[size_t(type)]);
}

std::optional<ParkingSortType> parkingSortTypeFromRawValue(QStringView text)
{
    return RawValueTable<ParkingSortType>::find(raws, text);
}

} // namespace model

/*
 * Converts the stay presets to and from their raw texts through one table indexed by the enum's
 * value, so the table must keep the order in which ParkingTimeType declares its presets.
 */
#include "parking/parking_time_type.h"

#include "model/raw_value_table.h"

#include <array>

namespace parking {

namespace {
constexpr std::array<const char16_t*, 6> raws{u"oneHrFromNow",  u"twoHrsFromNow", u"threeHrsFromNow",
                                              u"fourHrsForNow", u"allDay",        u"setTimesDay"};
}

QString rawValue(ParkingTimeType type)
{
    return QString::fromUtf16(raws[size_t(type)]);
}

std::optional<ParkingTimeType> parkingTimeTypeFromRawValue(QStringView text)
{
    return model::RawValueTable<ParkingTimeType>::find(raws, text);
}

QList<ParkingTimeType> allParkingTimeTypes()
{
    return model::RawValueTable<ParkingTimeType>::all(raws.size());
}

} // namespace parking

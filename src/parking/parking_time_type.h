#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace parking {

// The stay presets. Note the raw value "fourHrsForNow".
enum class ParkingTimeType {
    oneHrFromNow,
    twoHrsFromNow,
    threeHrsFromNow,
    fourHrsForNow,
    allDay,
    setTimesDay
};

QString rawValue(ParkingTimeType type);
std::optional<ParkingTimeType> parkingTimeTypeFromRawValue(QStringView text);
QList<ParkingTimeType> allParkingTimeTypes();

} // namespace parking

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

enum class PointOfInterestType {
    train_station,
    tram_stop,
    bus_stop,
    ferry_stop,
    night_bus_stop,
    vline_station
};

QString rawValue(PointOfInterestType type);
std::optional<PointOfInterestType> pointOfInterestTypeFromRawValue(QStringView text);
QList<PointOfInterestType> allPointOfInterestTypes();
// The kind's plural title for two, capitalised ("trains", "trams", "buses", "ferries").
QString titlePlural(PointOfInterestType type);

} // namespace model

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The kind of a place result or dropped pin.
enum class LocationType { location, airport, station, transit_hub };

QString rawValue(LocationType type);
// Exact, case-sensitive match; any other text gives nothing.
std::optional<LocationType> locationTypeFromRawValue(QStringView text);
QList<LocationType> allLocationTypes();

} // namespace model

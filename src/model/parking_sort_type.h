#pragma once

#include <QString>

#include <optional>

namespace model {

// The order of the off-street parking list.
enum class ParkingSortType { distance, price };

QString rawValue(ParkingSortType type);
std::optional<ParkingSortType> parkingSortTypeFromRawValue(QStringView text);

} // namespace model

#pragma once

#include <optional>

namespace parking {

// How the stay presets are presented.
enum class ParkingTimeViewMode { listTimeMode = 0, setTimesDayMode = 1 };

inline std::optional<ParkingTimeViewMode> parkingTimeViewModeFromRawValue(int raw)
{
    if (raw == 0 || raw == 1)
        return ParkingTimeViewMode(raw);
    return std::nullopt;
}

} // namespace parking

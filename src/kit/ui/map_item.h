#pragma once

#include <QString>

#include <optional>

namespace kit {

// One place for the system maps app: a point with an optional label.
struct MapItem {
    std::optional<QString> name;
    double latitude = 0;
    double longitude = 0;

    bool operator==(const MapItem&) const = default;
};

} // namespace kit

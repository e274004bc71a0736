#pragma once

#include "model/json_reader.h"

#include <QStringList>

#include <optional>

namespace model {

// Where and on which route a public-transport leg boards.
struct JourneyDeparture {
    QString routeId;
    QStringList disruptionIds;
    std::optional<QString> departureArea;
    std::optional<QString> routeDescription; // "direction"
    QString departureDescription;

    static JourneyDeparture fromJson(json::Element value);
};

} // namespace model

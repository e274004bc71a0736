/*
 * Carries the values of one departure as they were read.
 */
#pragma once

#include "model/date_time_zone.h"
#include "model/json_reader.h"

#include <QStringList>

#include <optional>

namespace model {

// One departure of one service from a stop.
struct ScheduledDeparture {
    QString routeId;
    std::optional<QString> runId;
    std::optional<QString> runUri;
    QStringList disruptionIds;
    QString departureId;
    std::optional<QString> departureArea;
    std::optional<QString> routeDescription; // "direction"
    DateTimeZone scheduledDepartureTime;
    DateTimeZone estimatedDepartureTime;
    // Taken from the answer and not worked out from the two times, so it stays as it was read
    // while time passes.
    qint64 departingInSec = 0;

    static ScheduledDeparture fromJson(json::Element value);
};

} // namespace model

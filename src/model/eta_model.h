#pragma once

#include "model/journey_leg_type.h"
#include "model/json_reader.h"

#include <QDateTime>

#include <optional>

namespace model {

// A travel estimate to a car park.
struct ETAModel {
    JourneyLegType transportType = JourneyLegType::drive;
    std::optional<QDateTime> arrivalTime;
    double durationSec = 0;
    std::optional<float> distance = -1.0f; // metres; -1 until one is stored

    ETAModel() = default;
    // The estimate a parking map feature carries: its arrival text is "yyyy-MM-dd'T'HH:mm:ss.SZ";
    // a text that does not read leaves the arrival unset.
    ETAModel(JourneyLegType transportType, QStringView arrivalTime, double durationSec);

    // "transportType" (another text means driving), "arrivalTime" (wire pattern; unreadable leaves it
    // unset) and a whole "durationSec".
    static ETAModel fromJson(json::Element value);

    // The text beside a car park: a walking time for `walk`, else the distance ("999m ", "2.5km "),
    // empty without a distance or while it is still unset (negative).
    QString etaText(JourneyLegType type) const;
};

} // namespace model

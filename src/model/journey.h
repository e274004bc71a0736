#pragma once

#include "model/direction.h"
#include "model/journey_leg.h"
#include "model/journey_transport_type.h"

namespace model {

// One planned journey.
struct Journey {
    qint64 orderIndex = 0;
    std::optional<QString> routeId;
    JourneyTransportType transportType = JourneyTransportType::unknown;
    DateTimeZone departingTime;
    DateTimeZone arrivingTime;
    qint64 durationSec = 0;
    double distanceMeters = 0;
    QList<JourneyLeg> legs;
    QList<Direction> directions;            // empty when any of them fails to read
    QList<QList<double>> elevationFlatData; // every direction's elevation points, in order
    double ascent = -1;                     // -1 without elevation points
    double descent = -1;

    static Journey fromJson(json::Element value);

    // A cycling journey whose legs are all cycling or walking.
    bool isOnlyCycle() const;
    // Driving, walking and unknown journeys are handed to a maps app.
    bool isViewNativeMapOnly() const;

    // Fills elevationFlatData, ascent and descent from the directions.
    void computeElevation();
};

} // namespace model

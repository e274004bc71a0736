#pragma once

#include "model/date_time_zone.h"
#include "model/geometry.h"

namespace model {

// One stop of a run. Its identity is its stopId.
struct DepartureStop {
    QString stopId;
    QString stopName;
    Geometry geometry; // from "lat" and "long"
    DateTimeZone departureTime;

    const QString& id() const { return stopId; }

    static DepartureStop fromJson(json::Element value);
};

} // namespace model

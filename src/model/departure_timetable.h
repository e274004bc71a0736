#pragma once

#include "model/departure_stop.h"

namespace model {

// The stops of one run, in calling order (wire key "steps").
struct DepartureTimetable {
    QList<DepartureStop> stops;

    static DepartureTimetable fromJson(json::Element value);
};

} // namespace model

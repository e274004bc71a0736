#pragma once

#include "model/geometry.h"

namespace model {

// One stop passed on a public-transport leg.
struct JourneyLegSteps {
    QString name;
    Geometry geometry; // from "lat" and "long"

    static JourneyLegSteps fromJson(json::Element value);
};

} // namespace model

#pragma once

#include "model/launch_configuration.h"

#include <optional>

namespace guidance {

// The guidance settings of the launch configuration with their built-in values for whatever is
// missing.
struct GuidanceTunables {
    double zoom = 14;
    double tilt = 45;
    double zoomInitial = 14;
    double tiltInitial = 45;
    double destinationCompleteMeters = 30;
    double reroutingDeviationMeters = 30;
    double announcementDistanceMeters = 10;
    double stepCompleteRangeMeters = 10;
    double positionRecordingIntervalSec = 15;
    double positionRecordingBatchIntervalSec = 60;
    double gpsUpdateDistanceMeters = 5;

    // defaultZoomLevel stands in for a missing zoom.
    static GuidanceTunables from(const std::optional<model::LaunchConfiguration::TurnByTurn>& turnByTurn,
                                 std::optional<double> gpsUpdateDistanceMeters,
                                 std::optional<double> defaultZoomLevel);
};

} // namespace guidance

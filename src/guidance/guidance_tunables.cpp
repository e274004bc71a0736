/*
 * Builds the guidance settings in layers: the built-in values first, then the general default zoom
 * and GPS distance, then whatever the turn-by-turn configuration sets. Each later layer replaces
 * only the values it has.
 */
#include "guidance/guidance_tunables.h"

namespace guidance {

GuidanceTunables
GuidanceTunables::from(const std::optional<model::LaunchConfiguration::TurnByTurn>& turnByTurn,
                       std::optional<double> gpsUpdateDistanceMeters, std::optional<double> defaultZoomLevel)
{
    GuidanceTunables t;
    // With a default of 12 and a configuration that sets only zoom to 16, zoom ends at 16 and
    // zoomInitial at 12.
    if (defaultZoomLevel) {
        t.zoom = *defaultZoomLevel;
        t.zoomInitial = *defaultZoomLevel;
    }
    // Applied before the early return, because it does not depend on the turn-by-turn block being
    // present.
    t.gpsUpdateDistanceMeters = gpsUpdateDistanceMeters.value_or(t.gpsUpdateDistanceMeters);
    if (!turnByTurn)
        return t;
    const auto& c = *turnByTurn;
    t.zoom = c.zoom.value_or(t.zoom);
    t.tilt = c.tilt.value_or(t.tilt);
    t.zoomInitial = c.zoomInitial.value_or(t.zoomInitial);
    t.tiltInitial = c.tiltInitial.value_or(t.tiltInitial);
    t.destinationCompleteMeters = c.destinationCompleteMeters.value_or(t.destinationCompleteMeters);
    t.reroutingDeviationMeters = c.reroutingDeviationMeters.value_or(t.reroutingDeviationMeters);
    t.announcementDistanceMeters = c.announcementDistanceMeters.value_or(t.announcementDistanceMeters);
    t.stepCompleteRangeMeters = c.stepCompleteRangeMeters.value_or(t.stepCompleteRangeMeters);
    t.positionRecordingIntervalSec = c.positionRecordingIntervalSec.value_or(t.positionRecordingIntervalSec);
    t.positionRecordingBatchIntervalSec =
        c.positionRecordingBatchIntervalSec.value_or(t.positionRecordingBatchIntervalSec);
    return t;
}

} // namespace guidance

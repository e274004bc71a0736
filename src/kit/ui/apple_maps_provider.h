#pragma once

#include "model/coordinate.h"

#include <QString>

#include <optional>
#include <utility>

namespace kit {

class SystemMapsApp;

// Hands a route to the system maps app.
class AppleMapsProvider {
public:
    AppleMapsProvider() = delete;

    enum class DirectionsMode { walking, bicycling, driving };
    using Place = std::pair<std::optional<QString>, model::Coordinate>;

    // Opens the maps app with the start and the end; it has no cycling directions, so cycling routes
    // walk.
    static void openAppleMapsJourneyRoute(SystemMapsApp& mapsApp, const Place& from, const Place& to,
                                          DirectionsMode directionsMode);
};

} // namespace kit

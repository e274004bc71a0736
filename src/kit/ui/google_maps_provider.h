#pragma once

#include "model/coordinate.h"

#include <QString>

#include <functional>

namespace platform {
class UrlOpener;
}

namespace kit {

// Hands a route to the other maps app through its address scheme, when it is installed.
class GoogleMapsProvider {
public:
    GoogleMapsProvider() = delete;

    enum class DirectionsMode { walking, bicycling, driving };

    static constexpr const char* scheme = "comgooglemaps://";

    // The route's address: start and end as "latitude,longitude", then the mode.
    static QString journeyRouteAddress(const model::Coordinate& from, const model::Coordinate& to,
                                       DirectionsMode directionsMode);

    // Opens the route in the other maps app through the opener; the completion learns whether it was
    // opened (false at once when the app is missing).
    static void openGoogleMapsJourneyRoute(platform::UrlOpener& opener, const model::Coordinate& from,
                                           const model::Coordinate& to, DirectionsMode directionsMode,
                                           std::function<void(bool)> completionHandler = {});
};

} // namespace kit

/*
 * Converts two places and a travel mode into a request for the system maps app. The start must
 * come before the end in the list.
 */
#include "kit/ui/apple_maps_provider.h"

#include "kit/ui/system_maps_app.h"

namespace kit {

namespace {

MapItem mapItem(const AppleMapsProvider::Place& place)
{
    return MapItem{place.first, place.second.latitude, place.second.longitude};
}

} // namespace

void AppleMapsProvider::openAppleMapsJourneyRoute(SystemMapsApp& mapsApp, const Place& from, const Place& to,
                                                  DirectionsMode directionsMode)
{
    // Only driving stays driving; walking and bicycling both become walking.
    const auto launchMode = directionsMode == DirectionsMode::driving
                                ? SystemMapsApp::DirectionsMode::driving
                                : SystemMapsApp::DirectionsMode::walking;
    mapsApp.openMaps({mapItem(from), mapItem(to)}, launchMode);
}

} // namespace kit

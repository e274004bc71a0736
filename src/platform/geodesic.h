#pragma once

namespace platform {

// Distance in metres between two coordinates on the WGS84 ellipsoid. Every distance of the app goes
// through this one function.
double geodesicDistance(double latitude1, double longitude1, double latitude2, double longitude2);

} // namespace platform

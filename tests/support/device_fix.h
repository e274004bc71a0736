#pragma once

#include "platform/location_source.h"

namespace testsupport {

// A device fix as the location tests send it: a position, a speed (m/s, -1 when unknown) and an accuracy.
inline platform::DeviceLocation fix(double latitude, double longitude, double speed = -1, double accuracy = 5)
{
    platform::DeviceLocation l;
    l.latitude = latitude;
    l.longitude = longitude;
    l.speed = speed;
    l.horizontalAccuracy = accuracy;
    return l;
}

} // namespace testsupport

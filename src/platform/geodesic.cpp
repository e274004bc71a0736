/*
 * Solves the inverse geodesic problem, taking degrees and returning the metres that Inverse writes
 * to its last argument.
 */
#include "platform/geodesic.h"

#include <GeographicLib/Geodesic.hpp>

namespace platform {

double geodesicDistance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude1, longitude1, latitude2, longitude2, metres);
    return metres;
}

} // namespace platform

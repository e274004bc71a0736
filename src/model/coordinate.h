#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>
#include <QJsonObject>

#include <cmath>

namespace model {

// A position. Speed (km/h) and horizontal accuracy (m) come from the device; decoded ones are -1.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    double speed = -1;
    double horizontalAccuracy = -1;

    // Reads "latitude" and "longitude" only; fails with positionOffEarth unless isOnEarth.
    static Coordinate fromJson(json::Element value);
    // Latitude within ±90 and longitude within ±180; NaN is neither.
    static bool isOnEarth(double latitude, double longitude)
    {
        return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
    }
    // Throws positionOffEarth, the numbers in its detail, unless the position is on the earth.
    static void requireOnEarth(double latitude, double longitude);
    // {"latitude", "longitude", "speed", "horizontalAccuracy"}
    QJsonObject toJson() const;

    friend bool operator==(const Coordinate& a, const Coordinate& b)
    {
        return a.latitude == b.latitude && a.longitude == b.longitude;
    }
};

inline size_t qHash(const Coordinate& c, size_t seed = 0)
{
    // +0.0 folds -0.0 so that equal coordinates hash alike.
    return qHashMulti(seed, c.latitude + 0.0, c.longitude + 0.0);
}

} // namespace model

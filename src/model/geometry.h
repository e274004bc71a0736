#pragma once

#include "model/json_reader.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace model {

// A GeoJSON point: longitude first on the wire.
struct Geometry {
    QList<double> coordinates = zeroPoint();
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;

    // [0, 0], shared by every default point.
    static const QList<double>& zeroPoint();
    // [longitude, latitude] without an altitude.
    static Geometry point(double latitude, double longitude);

    // Fails with invalidGeometryType for anything but "Point" and with invalidGeometryCoordinates for
    // fewer than two numbers.
    static Geometry fromJson(json::Element value);
    // {"type": "Point", "coordinates": [longitude, latitude]}
    QJsonObject toJson() const;

    // Position only: the raw list takes no part.
    friend bool operator==(const Geometry& a, const Geometry& b)
    {
        return a.latitude == b.latitude && a.longitude == b.longitude && a.altitude == b.altitude;
    }
};

} // namespace model

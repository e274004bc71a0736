#pragma once

#include "model/coordinate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace guidance {

// Writes a timed NMEA log (RMC and GGA, one fix a second) that travels along a line at a steady
// speed, for replaying a trip through the device's location source. An optional detour leaves the
// line sideways for a stretch, so that the trip goes off the route and comes back.
class NmeaTripWriter {
public:
    struct Detour {
        double startMeters = 0;  // along the line
        double lengthMeters = 0; // along the line
        double offsetMeters = 0; // to the right of the direction of travel
    };

    // The positions, one a second from the first point to the last.
    static QList<model::Coordinate> positions(const QList<model::Coordinate>& line,
                                              double speedMetersPerSecond,
                                              const std::optional<Detour>& detour = std::nullopt);
    // The log of those positions, starting at the given UTC time.
    static QString log(const QList<model::Coordinate>& line, double speedMetersPerSecond,
                       const QDateTime& start, const std::optional<Detour>& detour = std::nullopt);
    // One RMC and one GGA sentence with their checksums.
    static QString sentences(const model::Coordinate& position, const QDateTime& at,
                             double speedMetersPerSecond, double course);
};

} // namespace guidance

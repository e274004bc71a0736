#pragma once

#include <QString>

#include <optional>

namespace model {

// The kind of a leg; also types car-park travel estimates and route lines.
enum class JourneyLegType { walk, cycle, drive, train, tram, bus, ferry };

QString rawValue(JourneyLegType type);
std::optional<JourneyLegType> journeyLegTypeFromRawValue(QStringView text);
// The localised title: "journey_type_walk", "journey_type_cycle", "journey_type_drive", or the
// singular of the plural entries "trains", "trams", "buses", "ferries".
QString title(JourneyLegType type);

} // namespace model

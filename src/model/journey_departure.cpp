/*
 * Reads a leg's boarding details; the area and the direction may be missing, the other members are
 * required, and "direction" is stored as routeDescription.
 */
#include "model/journey_departure.h"

namespace model {

JourneyDeparture JourneyDeparture::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    JourneyDeparture d;
    d.routeId = object.required<QString>("routeId");
    d.disruptionIds = object.required<QList<QString>>("disruptionIds");
    d.departureArea = object.optional<QString>("departureArea");
    d.routeDescription = object.optional<QString>("direction");
    d.departureDescription = object.required<QString>("departureDescription");
    return d;
}

} // namespace model

/*
 * Reads one leg strictly, with its departure as the one member that may be empty, as the field is
 * an optional.
 */
#include "model/journey_leg.h"

namespace model {

JourneyLeg JourneyLeg::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    JourneyLeg leg;
    leg.type = object.requiredEnum<JourneyLegType>("type", journeyLegTypeFromRawValue);
    leg.durationSec = object.required<qint64>("durationSec");
    leg.departure = object.nullable<JourneyDeparture>("departure");
    leg.steps = object.required<json::Placed<JourneyLegSteps>>("steps").list;
    leg.encodedPolyline = object.required<QString>("polyline");
    // Both texts are fetched before either is parsed, so an unreadable arrivalTime fails ahead of
    // a malformed departureTime.
    const QString departure = object.required<QString>("departureTime");
    const QString arrival = object.required<QString>("arrivalTime");
    leg.departingTime = json::wireDate(departure, "departureTime");
    leg.arrivingTime = json::wireDate(arrival, "arrivalTime");
    return leg;
}

} // namespace model

/*
 * Builds one departure from a JSON object, member by member; the accessor chosen for each member
 * decides how strictly it is read.
 */
#include "model/scheduled_departure.h"

namespace model {

ScheduledDeparture ScheduledDeparture::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    ScheduledDeparture d;
    d.routeId = object.required<QString>("routeId");
    d.runId = object.lenient<QString>("runId");
    d.runUri = object.lenient<QString>("runUri");
    // The fallback is an empty list and the field is not optional, so users of the struct cannot
    // tell it from a list written empty.
    d.disruptionIds = object.nullOr<QList<QString>>("disruptionIds", {});
    d.departureId = object.required<QString>("departureId");
    d.departureArea = object.nullable<QString>("departureArea");
    d.routeDescription = object.nullable<QString>("direction");
    d.departingInSec = object.required<qint64>("departingInSec");
    d.scheduledDepartureTime = object.required<DateTimeZone>("scheduledDepartureTime");
    d.estimatedDepartureTime = object.required<DateTimeZone>("estimatedDepartureTime");
    return d;
}

} // namespace model

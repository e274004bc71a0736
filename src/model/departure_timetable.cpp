/*
 * Decodes a run's stops from the required "steps" list, keeping only the list itself.
 */
#include "model/departure_timetable.h"

namespace model {

DepartureTimetable DepartureTimetable::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    return {object.required<json::Placed<DepartureStop>>("steps").list};
}

} // namespace model

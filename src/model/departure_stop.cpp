/*
 * Decodes one stop, with each member required, and turns its separate latitude and longitude into
 * a point geometry.
 */
#include "model/departure_stop.h"

#include "model/coordinate.h"

namespace model {

DepartureStop DepartureStop::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    DepartureStop s;
    s.stopId = object.required<QString>("stopId");
    s.stopName = object.required<QString>("stopName");
    const double lat = object.required<double>("lat");
    const double lon = object.required<double>("long");
    // Checked before the point is built, so a stop off the earth ends the decoding here.
    Coordinate::requireOnEarth(lat, lon);
    s.geometry = Geometry::point(lat, lon);
    s.departureTime = object.required<DateTimeZone>("departureTime");
    return s;
}

} // namespace model

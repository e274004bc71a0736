/*
 * Reads a planned journey and derives its climb and descent. fromJson() fills the fields, then
 * calls computeElevation(), which depends on the directions being set already. The two predicates
 * look only at the transport type and the legs.
 */
#include "model/journey.h"

namespace model {

Journey Journey::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Journey j;
    j.routeId = object.nullable<QString>("routeId");
    j.orderIndex = object.required<qint64>("orderIndex");
    j.transportType =
        object.requiredEnum<JourneyTransportType>("transportType", journeyTransportTypeFromRawValue);
    j.durationSec = object.required<qint64>("durationSec");
    j.distanceMeters = object.required<double>("distanceMeters");
    j.legs = object.required<QList<JourneyLeg>>("legs");
    const QString departure = object.required<QString>("departureTime");
    const QString arrival = object.required<QString>("arrivalTime");
    j.departingTime = json::wireDate(departure, "departureTime");
    j.arrivingTime = json::wireDate(arrival, "arrivalTime");
    // Unlike the legs, directions that can't be read don't fail the journey; it then has no
    // elevation either.
    j.directions = object.lenient<QList<Direction>>("directions").value_or(QList<Direction>());
    j.computeElevation();
    return j;
}

// Starts by resetting its three results, so it can be run again after the directions change.
void Journey::computeElevation()
{
    elevationFlatData.clear();
    ascent = -1;
    descent = -1;
    for (const Direction& d : directions)
        elevationFlatData.append(d.elevation);
    if (elevationFlatData.isEmpty())
        return;
    // From here the totals are 0 rather than -1, even if no point turns out to have a height.
    ascent = 0;
    descent = 0;
    // A point without a height (fewer than two numbers) is passed over.
    std::optional<double> previous;
    // Sums the differences between neighbours, also across the border of two directions. Heights
    // 10, 15, 12 give an ascent of 5 and a descent of 3.
    for (const auto& point : elevationFlatData) {
        if (point.size() < 2)
            continue;
        const double height = point[1];
        if (previous) {
            if (*previous > height)
                descent += *previous - height;
            else
                ascent += height - *previous;
        }
        previous = height;
    }
}

bool Journey::isOnlyCycle() const
{
    if (transportType != JourneyTransportType::cycle)
        return false;
    // A cycling journey without legs passes the loop and counts as cycling only.
    for (const JourneyLeg& leg : legs) {
        if (leg.type != JourneyLegType::cycle && leg.type != JourneyLegType::walk)
            return false;
    }
    return true;
}

bool Journey::isViewNativeMapOnly() const
{
    return transportType == JourneyTransportType::drive || transportType == JourneyTransportType::walk ||
           transportType == JourneyTransportType::unknown;
}

} // namespace model

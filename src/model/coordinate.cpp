/*
 * Reads a position from JSON and writes it back, refusing one outside the earth's ranges with a
 * thrown DecodingError.
 */
#include "model/coordinate.h"

#include "model/number_text.h"

namespace model {

Coordinate Coordinate::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Coordinate c;
    c.latitude = object.required<double>("latitude");
    c.longitude = object.required<double>("longitude");
    // Both numbers are read before the check, so a missing one fails as such and not as off the
    // earth.
    requireOnEarth(c.latitude, c.longitude);
    return c;
}

void Coordinate::requireOnEarth(double latitude, double longitude)
{
    // The error leaves with an empty path; its detail reads latitude first, then longitude.
    if (!isOnEarth(latitude, longitude))
        throw DecodingError{DecodingError::Kind::positionOffEarth, {},
                            NumberText::shortest(latitude) + QLatin1Char(',') + NumberText::shortest(longitude)};
}

QJsonObject Coordinate::toJson() const
{
    return QJsonObject{{QStringLiteral("latitude"), latitude},
                       {QStringLiteral("longitude"), longitude},
                       {QStringLiteral("speed"), speed},
                       {QStringLiteral("horizontalAccuracy"), horizontalAccuracy}};
}

} // namespace model

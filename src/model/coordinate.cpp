#include "model/coordinate.h"

namespace model {

Coordinate Coordinate::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Coordinate c;
    c.latitude = object.required<double>("latitude");
    c.longitude = object.required<double>("longitude");
    return c;
}

QJsonObject Coordinate::toJson() const
{
    return QJsonObject{{QStringLiteral("latitude"), latitude},
                       {QStringLiteral("longitude"), longitude},
                       {QStringLiteral("speed"), speed},
                       {QStringLiteral("horizontalAccuracy"), horizontalAccuracy}};
}

} // namespace model

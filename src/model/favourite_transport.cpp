#include "model/favourite_transport.h"

#include <QJsonArray>

namespace model {

QJsonObject FavouriteTransport::toJson() const
{
    QJsonArray routes;
    for (const Stop& stop : favouriteRoutes)
        routes.append(stop.toJson());
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("type"), rawValue(type)},
                       {QStringLiteral("order"), 1},
                       {QStringLiteral("routes"), routes},
                       {QStringLiteral("stopId"), id}};
}

FavouriteTransport FavouriteTransport::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    FavouriteTransport stop;
    stop.id = object.required<QString>("stopId");
    stop.label = object.required<QString>("label");
    stop.type = favouriteTypeFromWire(object);
    stop.favouriteRoutes = object.required<QList<Stop>>("routes");
    stop.order = object.required<qint64>("order");
    return stop;
}

} // namespace model

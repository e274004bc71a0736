/*
 * Reads a favourite stop from JSON and writes it back over the object it came from. toJson pairs
 * each current route by id with its object in asRead, so routes can be moved, added or removed
 * while the others keep their extra members.
 */
#include "model/favourite_transport.h"

#include <QJsonArray>

namespace model {

QJsonObject FavouriteTransport::toJson() const
{
    // A route keeps what came with it, wherever it stands now.
    QJsonArray routesRead = asRead.value(u"routes").toArray();
    QJsonArray routes;
    for (const Stop& stop : favouriteRoutes) {
        QJsonObject route;
        for (qsizetype i = 0; i < routesRead.size(); ++i) {
            if (routesRead[i].toObject().value(u"id") == QJsonValue(stop.id)) {
                route = routesRead[i].toObject();
                // Each object read is used once: with two routes of the same id, the second takes
                // the next match, not the first one's members again.
                routesRead.removeAt(i);
                break;
            }
        }
        // A route with no match, such as one added since, goes out with its id alone.
        route.insert(QStringLiteral("id"), stop.id);
        routes.append(route);
    }
    QJsonObject entry = asRead;
    entry.insert(QStringLiteral("label"), label);
    entry.insert(QStringLiteral("type"), wireType(type, asRead));
    entry.insert(QStringLiteral("order"), 1);
    entry.insert(QStringLiteral("routes"), routes);
    entry.insert(QStringLiteral("stopId"), id);
    return entry;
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
    stop.asRead = favouriteAsRead(value);
    return stop;
}

} // namespace model

/*
 * Writes a favourite stop as a JSON object, its type as the text from rawValue and its routes as a
 * nested array, empty when there are none.
 */
#include "favourites/favourite_transport.h"

#include <QJsonArray>

namespace favourites {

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

} // namespace favourites

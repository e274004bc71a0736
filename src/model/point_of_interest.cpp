#include "model/point_of_interest.h"

#include "model/route_order.h"

#include <QJsonArray>

namespace model {

PointOfInterest PointOfInterest::fromJson(json::Element value)
{
    const auto properties = json::readValue<json::Object>(value);
    // Found in the order the backend writes them, read in the order that decides which failure shows.
    const json::Member id = properties.member("id");
    const json::Member name = properties.member("name");
    const json::Member type = properties.member("type");
    const auto details = json::Object::required<json::Object>(properties.member("point-of-interest-details"));
    PointOfInterest poi;
    poi.id = json::Object::required<QString>(id);
    poi.name = json::Object::required<QString>(name);
    poi.type = json::Object::requiredEnum<PointOfInterestType>(type, pointOfInterestTypeFromRawValue);
    try {
        poi.address = details.nullable<QString>("address");
        poi.routes = RouteOrder::deduplicatedAndSorted(details.required<QList<Route>>("routes"));
    } catch (DecodingError& error) {
        error.prependKey(u"point-of-interest-details");
        throw;
    }
    poi.disruptions = details.failableArray<Disruption>("disruptions").value_or(QList<Disruption>());
    if (properties.contains("isFavourite")) {
        poi.isFavourite = properties.nullOr<bool>("isFavourite", false);
        poi.favouritedRoutes = properties.nullOr<QList<Route>>("favouritedRoutes", {});
        poi.geometry = properties.nullOr<Geometry>("geometry", Geometry());
    }
    return poi;
}

QJsonObject PointOfInterest::toJson() const
{
    QJsonArray routeArray;
    for (const Route& r : routes)
        routeArray.append(r.toJson());
    QJsonArray disruptionArray;
    for (const Disruption& d : disruptions)
        disruptionArray.append(d.toJson());
    QJsonArray favouriteArray;
    for (const Route& r : favouritedRoutes)
        favouriteArray.append(r.toJson());
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), rawValue(type)},
        {QStringLiteral("point-of-interest-details"),
         QJsonObject{{QStringLiteral("address"), address.value_or(QString())},
                     {QStringLiteral("routes"), routeArray},
                     {QStringLiteral("disruptions"), disruptionArray}}},
        {QStringLiteral("isFavourite"), isFavourite},
        {QStringLiteral("favouritedRoutes"), favouriteArray},
        {QStringLiteral("geometry"), geometry.toJson()},
    };
}

Favouritable PointOfInterest::toCompactFavourite() const
{
    FavouriteTransport favourite;
    favourite.label = name;
    favourite.type = FavouriteType::public_transport;
    favourite.order = 1;
    favourite.id = id;
    favourite.favouriteRoutes.reserve(favouritedRoutes.size());
    for (const Route& r : favouritedRoutes)
        favourite.favouriteRoutes.append(Stop{r.id});
    return favourite;
}

} // namespace model

/*
 * Reads a favourite place from JSON and writes it back over the object it came from. fromJson
 * stores the whole entry in asRead, and toJson starts from that copy and replaces the members it
 * knows.
 */
#include "model/favourite_address.h"

#include "model/number_text.h"

namespace model {

QJsonObject FavouriteAddress::toJson() const
{
    QJsonObject entry = asRead;
    // Starts from the coordinate as read to keep its other members; without one, toObject gives an
    // empty object to fill.
    QJsonObject position = asRead.value(u"coordinate").toObject();
    position.insert(QStringLiteral("latitude"), coordinate.latitude);
    position.insert(QStringLiteral("longitude"), coordinate.longitude);
    entry.insert(QStringLiteral("label"), label);
    entry.insert(QStringLiteral("type"), wireType(type, asRead));
    entry.insert(QStringLiteral("address"), address);
    entry.insert(QStringLiteral("coordinate"), position);
    // The order field is not consulted: a place read with order 5 goes back with 1.
    entry.insert(QStringLiteral("order"), 1);
    return entry;
}

FavouriteAddress FavouriteAddress::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    FavouriteAddress place;
    place.label = object.required<QString>("label");
    place.address = object.required<QString>("address");
    place.type = favouriteTypeFromWire(object);
    place.coordinate = object.required<Coordinate>("coordinate");
    place.order = object.required<qint64>("order");
    // Derived from the coordinate, so it must follow the line that reads it.
    place.id = coordinateId(place.coordinate.latitude, place.coordinate.longitude);
    place.asRead = favouriteAsRead(value);
    return place;
}

QString FavouriteAddress::coordinateId(double latitude, double longitude)
{
    // The body carries -0 as 0: one id for both, or a saved place comes back under another id.
    const auto text = [](double d) { return NumberText::shortest(d == 0 ? 0.0 : d); };
    return text(latitude) + QLatin1Char('_') + text(longitude);
}

} // namespace model

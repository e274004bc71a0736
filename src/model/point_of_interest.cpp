/*
 * Decodes a stop's properties object into a PointOfInterest, writes one back as JSON, and reduces
 * one to the favourite form. Decoding first finds the members and then reads them in a fixed
 * order, so the same member is reported when several are bad. The stop's id, name and address stay
 * views into the answer until they and the routes have read, and only then become strings, so the
 * answer must outlive the call.
 */
#include "model/point_of_interest.h"

#include "model/answer_reading.h"
#include "model/stop_routes.h"

#include <QJsonArray>

namespace model {

namespace {

// The text of a member read as a required QString is, failing as that does; valid while the answer is.
std::string_view requiredText(const json::Member& member)
{
    if (!member.value)
        throw DecodingError{DecodingError::Kind::missingKey, member.name(), {}};
    if (member.value->is_null())
        throw DecodingError{DecodingError::Kind::nullValue, member.name(), {}};
    std::string_view text;
    // A value that is neither null nor text goes through the ordinary QString read only for the
    // failure it raises; its result is dropped.
    if (member.value->get_string().get(text))
        json::readMember<QString>(member.key, *member.value);
    return text;
}

} // namespace

PointOfInterest PointOfInterest::fromJson(json::Element value)
{
    const auto properties = json::readValue<json::Object>(value);
    // Found in the order the backend writes them, read in the order that decides which failure shows.
    const json::Member id = properties.member("id");
    const json::Member name = properties.member("name");
    const json::Member type = properties.member("type");
    // Read ahead of the id and the name, so missing details are reported before a missing id.
    const auto details = json::Object::required<json::Object>(properties.member("point-of-interest-details"));
    // The stop's own texts are made together once all of them have read.
    std::string_view texts[3] = {requiredText(id), requiredText(name)};
    PointOfInterest poi;
    poi.type = json::Object::requiredEnum<PointOfInterestType>(type, pointOfInterestTypeFromRawValue);
    bool hasAddress = false;
    try {
        const json::Member address = details.member("address");
        // The key has to be there, but its value may be null: null leaves the address unset, while
        // an absent key fails the whole stop.
        if (!address.value)
            throw DecodingError{DecodingError::Kind::missingKey, address.name(), {}};
        hasAddress = !address.value->is_null();
        if (hasAddress)
            texts[2] = requiredText(address);
        poi.routes = StopRoutes::read(details.member("routes"));
    } catch (DecodingError& error) {
        // A failure raised inside the details names its place only from there down; the outer key
        // is put in front so that the path starts at the properties object.
        error.prependKey(u"point-of-interest-details");
        throw;
    }
    QString made[3];
    // Without an address the third view was never filled, so only the first two are made.
    json::textsTogether(texts, made, hasAddress ? 3 : 2);
    poi.id = std::move(made[0]);
    poi.name = std::move(made[1]);
    if (hasAddress)
        poi.address = std::move(made[2]);
    poi.disruptions = readDisruptionList(details.find("disruptions")).value_or(QList<Disruption>());
    // The presence of the key opens this block, not its value: a stop marked false still has its
    // favourite routes and geometry read.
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
    // "address" is written even when unset, as an empty text, because fromJson fails without the
    // key. "isFavourite" is also written each time, which makes fromJson read the two members
    // after it.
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
    // Only the ids of the favourited routes go in, in their stored order; the stop's other routes
    // are left out.
    for (const Route& r : favouritedRoutes)
        favourite.favouriteRoutes.append(Stop{r.id});
    return favourite;
}

} // namespace model

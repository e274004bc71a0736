/*
 * Turns the sample city's records into JSON objects, stops and places becoming GeoJSON features.
 * The functions keep no state and build a fresh value from their arguments. The joining happens in
 * stopFeature, which follows a stop's route indexes and their disruption indexes back into the
 * city and nests what the smaller builders return; featureCollection wraps features its caller has
 * already built.
 */
#include "city_json.h"

namespace sample::json {

// An absent text becomes an explicit null, so its key stays in the object; an empty text that is
// present stays a string.
QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject route(const TransitRoute& route)
{
    return QJsonObject{{QStringLiteral("id"), route.id},
                       {QStringLiteral("name"), route.name},
                       {QStringLiteral("color"), route.color},
                       {QStringLiteral("nightService"), route.nightService}};
}

QJsonObject disruption(const Disruption& disruption)
{
    return QJsonObject{{QStringLiteral("id"), disruption.id},
                       {QStringLiteral("title"), optionalText(disruption.title)},
                       {QStringLiteral("description"), optionalText(disruption.description)},
                       {QStringLiteral("url"), optionalText(disruption.url)}};
}

QJsonObject point(GeoPoint p)
{
    // GeoJSON puts longitude first, the reverse of the [latitude, longitude] pairs in the plan
    // files. Swapping the two would still give valid JSON, but at the wrong place.
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Point")},
                       {QStringLiteral("coordinates"), QJsonArray{p.lon, p.lat}}};
}

// The index must be a valid position in city.stops(); it is used unchecked, as are the route and
// disruption indexes reached from it.
QJsonObject stopFeature(const SampleCity& city, int index)
{
    const TransitStop& stop = city.stops()[index];
    QJsonArray routes;
    QList<int> disruptionIndexes;
    for (int r : stop.routes) {
        routes.append(route(city.routes()[r]));
        // Routes of one stop can share a disruption, so each index is kept once, in the order
        // first met: routes with disruptions [2, 5] and [5, 1] give 2, 5, 1.
        for (int d : city.routes()[r].disruptions)
            if (!disruptionIndexes.contains(d))
                disruptionIndexes.append(d);
    }
    QJsonArray disruptions;
    for (int d : disruptionIndexes)
        disruptions.append(disruption(city.disruptions()[d]));
    const QJsonObject details{{QStringLiteral("address"), optionalText(stop.address)},
                              {QStringLiteral("routes"), routes},
                              {QStringLiteral("disruptions"), disruptions}};
    const QJsonObject properties{{QStringLiteral("property-identifier"), QStringLiteral("point_of_interest")},
                                 {QStringLiteral("id"), stop.id},
                                 {QStringLiteral("name"), stop.name},
                                 {QStringLiteral("type"), SampleCity::kindWireText(stop.kind)},
                                 {QStringLiteral("point-of-interest-details"), details}};
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                       {QStringLiteral("id"), stop.id},
                       {QStringLiteral("geometry"), point(stop.position)},
                       {QStringLiteral("properties"), properties}};
}

QJsonObject placeFeature(const Place& place)
{
    const QJsonObject properties{{QStringLiteral("id"), place.id},
                                 {QStringLiteral("name"), place.name},
                                 {QStringLiteral("address"), place.address},
                                 {QStringLiteral("type"), place.type}};
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                       {QStringLiteral("id"), place.id},
                       {QStringLiteral("geometry"), point(place.position)},
                       {QStringLiteral("properties"), properties}};
}

QJsonObject featureCollection(const QJsonArray& features)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                       {QStringLiteral("features"), features}};
}

} // namespace sample::json

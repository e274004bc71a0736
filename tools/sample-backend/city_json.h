#pragma once

#include "sample_city.h"

#include <QJsonArray>
#include <QJsonObject>

// JSON forms of the sample city's records, as the backend answers carry them.
namespace sample::json {

QJsonObject route(const TransitRoute& route);
QJsonObject disruption(const Disruption& disruption);
QJsonObject point(GeoPoint p);
// A stop as a GeoJSON feature, with its routes and disruptions.
QJsonObject stopFeature(const SampleCity& city, int stop);
QJsonObject placeFeature(const Place& place);
QJsonObject featureCollection(const QJsonArray& features);
QJsonValue optionalText(const std::optional<QString>& text);

} // namespace sample::json

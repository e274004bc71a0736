#pragma once

#include "model/departure_timetable.h"
#include "model/favouritable.h"
#include "model/geojson_feature.h"
#include "model/journey_routes.h"
#include "model/launch_configuration.h"
#include "model/poi_parking.h"
#include "model/point_of_interest.h"
#include "model/scheduled_departures.h"

#include "printers.h"

#include <QJsonObject>
#include <QString>

// Canonical JSON forms of decoded values, compared with the expected files beside the fixtures.
namespace canonical {

QJsonObject of(const model::PointOfInterest& poi);
QJsonObject of(const model::GeoJSONFeatureCollection<model::PointOfInterest>& collection);
QJsonObject of(const model::ScheduledDepartures& departures);
QJsonObject of(const model::DepartureTimetable& timetable);
QJsonObject of(const model::JourneyRoutes& routes);
QJsonObject of(const model::POIParking& parking);
QJsonObject of(const model::LaunchConfiguration& configuration);
QJsonObject of(const QList<model::Favouritable>& favourites);

QByteArray readFixture(const QString& relativePath);

// Compares with <fixtures>/<relativePath>; a mismatch fails with a line diff. With the environment
// variable LUMRA_UPDATE_GOLDEN set, writes the file instead.
void expectGolden(const QJsonObject& actual, const QString& relativePath);

} // namespace canonical

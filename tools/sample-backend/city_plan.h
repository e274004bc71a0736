#pragma once

#include "city_records.h"

#include <QByteArray>
#include <optional>

namespace sample {

// The geography of one sample city as tools/citygen/generate_cities.py writes it from the city's
// description: the streets the bundled map styles draw, as a graph, the lines along them with their
// stops, the ferry over the water, hills, car-park entrances and kerbside stretches. Built into the program.
class CityPlan {
public:
    // The city an edition's sample data lies in: "qorin" for that edition, "lumra" for the others.
    static QString cityOfEdition(const QString& edition);
    // The plan built into the program; it always reads, as a test checks for every city.
    static const CityPlan& builtIn(const QString& city);
    // Nothing, with the reason, when the text is not a plan.
    static std::optional<CityPlan> fromJson(const QByteArray& json, QString* error);

    QString city;
    GeoPoint centre;
    QList<GeoPoint> nodes;
    QList<PlanStreet> streets;
    QList<QList<GeoPoint>> water;
    QList<PlanHill> hills;
    QList<PlanLine> lines;
    QList<GeoPoint> carParks;
    QList<PlanKerb> kerbs;
};

} // namespace sample

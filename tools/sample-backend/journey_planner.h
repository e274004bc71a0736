#pragma once

#include "transit_schedule.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace sample {

struct JourneyRequest {
    GeoPoint from;
    GeoPoint to;
    std::optional<QDateTime> departAt;
    std::optional<QDateTime> arriveBy;
    QString profile;   // maas_fastest, maas_quietest or maas_flattest
    QStringList modes; // public_transport, walk, bicycle, road
};

// Plans journeys over the street grid and the sample network: single-mode journeys follow
// the streets (an L-shaped way, the profile choosing the streets), public-transport journeys
// ride the route that best joins the stops nearest both ends, on its timetable.
class JourneyPlanner {
public:
    JourneyPlanner(const SampleCity& city, const TransitSchedule& schedule);

    // The whole answer: {"journeys", "routes", "disruptions"}.
    QJsonObject plan(const JourneyRequest& request) const;

private:
    struct Way;
    struct Built;
    QList<GeoPoint> streetPath(GeoPoint a, GeoPoint b, const QString& profile) const;
    std::optional<Built> singleMode(const JourneyRequest& request, const QString& mode) const;
    QList<Built> publicTransport(const JourneyRequest& request, const QString& accessMode) const;
    QJsonObject journeyJson(const Built& built, int orderIndex) const;

    const SampleCity& m_city;
    const TransitSchedule& m_schedule;
};

} // namespace sample

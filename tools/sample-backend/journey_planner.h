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

// Plans journeys over the city's streets and the sample network: single-mode journeys take the
// cheapest way along the streets for the mode and profile (driving keeps to the major streets,
// the quietest cycling way to the minor ones, the flattest avoids climbs); public-transport
// journeys ride the route that best joins the stops nearest both ends, on its timetable and
// along its own way, with the access legs along the streets.
class JourneyPlanner {
public:
    JourneyPlanner(const SampleCity& city, const TransitSchedule& schedule);

    // The whole answer: {"journeys", "routes", "disruptions"}.
    QJsonObject plan(const JourneyRequest& request) const;

private:
    struct Way;
    struct Built;
    std::optional<Built> singleMode(const JourneyRequest& request, const QString& mode) const;
    QList<Built> publicTransport(const JourneyRequest& request, const QString& accessMode) const;
    QJsonObject journeyJson(const Built& built, int orderIndex) const;

    const SampleCity& m_city;
    const TransitSchedule& m_schedule;
};

} // namespace sample

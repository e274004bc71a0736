#pragma once

#include "city_plan.h"
#include "street_graph.h"

#include <QTimeZone>

namespace sample {

// The sample city on its plan: the plan's streets, lines, car parks and kerbside stretches (the
// geography the bundled map styles draw), with what the seed invents on them: stop and place names,
// a gazetteer, car-park details. Everything follows from the plan and the seed, so two servers
// started alike answer alike.
class SampleCity {
public:
    SampleCity(const CityPlan& plan, QTimeZone zone, quint64 seed);
    // Its street graph asks it for heights: it stays where it was made.
    SampleCity(const SampleCity&) = delete;
    SampleCity& operator=(const SampleCity&) = delete;

    GeoPoint centre() const { return m_plan.centre; }
    const QTimeZone& zone() const { return m_zone; }
    const StreetGraph& streets() const { return m_streets; }

    const QList<TransitStop>& stops() const { return m_stops; }
    const QList<TransitRoute>& routes() const { return m_routes; }
    const QList<Disruption>& disruptions() const { return m_disruptions; }
    const QList<Place>& places() const { return m_places; }
    const QList<CarPark>& carParks() const { return m_carParks; }

    int stopIndex(const QString& id) const;
    int routeIndex(const QString& id) const;
    int carParkIndex(const QString& id) const;

    // The name of the street nearest a point (piers left out), and an address on it.
    QString streetAt(GeoPoint p) const;
    QString suburbAt(GeoPoint p) const;
    QString streetAddressAt(GeoPoint p) const;
    bool inWater(GeoPoint p) const;

    // Terrain height in metres, for elevation profiles.
    double heightAt(GeoPoint p) const;

    static QString kindWireText(StopKind kind);
    static QString legWireText(StopKind kind);

private:
    QString inventName();
    void buildNetwork();
    void buildPlaces();
    void buildParking();
    int addStop(StopKind kind, GeoPoint position, int route);

    CityPlan m_plan;
    QTimeZone m_zone;
    quint64 m_seed;
    StreetGraph m_streets;
    QList<QString> m_usedNames;
    QList<TransitStop> m_stops;
    QList<TransitRoute> m_routes;
    QList<Disruption> m_disruptions;
    QList<Place> m_places;
    QList<CarPark> m_carParks;
    QStringList m_suburbs;
};

} // namespace sample

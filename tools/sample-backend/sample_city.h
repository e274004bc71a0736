#pragma once

#include "city_plan.h"
#include "sample_random.h"
#include "street_graph.h"

#include <QTimeZone>

namespace sample {

// The sample city on its plan: the plan's streets, lines, car parks and kerbside stretches (the
// geography the bundled map styles draw), with what the seed invents on them: stop and place names,
// a gazetteer, car-park details. Everything follows from the plan and the seed, so two servers
// started alike answer alike.
class SampleCity {
public:
    // What a real city centre holds: its car parks and kerbside stretches, and its stops.
    static constexpr int centreParkingFeatures = 5000;
    static constexpr int centreStops = 2000;
    // How far from the centre a dense city's added stops, car parks and stretches lie: about what the
    // map shows around the centre at its first zoom.
    static constexpr double denseReachMetres = 1000;

    // At a density above 0 the city's centre holds `density` times a real centre's stops, car parks and
    // kerbside stretches (the plan's own among them), added on its streets from the seed: local bus
    // routes along the streets with their stops, car parks on the streets, stretches along them.
    SampleCity(const CityPlan& plan, QTimeZone zone, quint64 seed, double density = 0);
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
    void buildDenseStops(int count);
    void buildDenseParking(int count);
    int addStop(StopKind kind, GeoPoint position, int route);
    // A kerbside stop of a route, named by its street and the nearest street across it.
    TransitStop kerbsideStop(GeoPoint position, int route) const;
    CarPark carPark(int index, const QString& id, GeoPoint position, const QString& name,
                    SampleRandom& random);
    CarPark kerbside(int index, const QString& id, int street, const QList<GeoPoint>& line,
                     const QList<GeoPoint>& area, SampleRandom& random) const;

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

#pragma once

#include "city_records.h"

#include <QTimeZone>

namespace sample {

// The invented city around an edition's centre: stops with their routes and disruptions,
// a gazetteer of places, a street grid and car parks. Everything follows from the seed, so
// two servers started alike answer alike.
class SampleCity {
public:
    SampleCity(GeoPoint centre, QTimeZone zone, quint64 seed);

    GeoPoint centre() const { return m_centre; }
    const QTimeZone& zone() const { return m_zone; }

    const QList<TransitStop>& stops() const { return m_stops; }
    const QList<TransitRoute>& routes() const { return m_routes; }
    const QList<Disruption>& disruptions() const { return m_disruptions; }
    const QList<Place>& places() const { return m_places; }
    const QList<CarPark>& carParks() const { return m_carParks; }

    int stopIndex(const QString& id) const;
    int routeIndex(const QString& id) const;
    int carParkIndex(const QString& id) const;

    // Street names of the grid: streets run north-south and east-west every 250 m.
    QString northSouthStreetAt(GeoPoint p) const;
    QString eastWestStreetAt(GeoPoint p) const;
    QString suburbAt(GeoPoint p) const;
    QString streetAddressAt(GeoPoint p) const;

    // Terrain height in metres, for elevation profiles.
    double heightAt(GeoPoint p) const;

    static QString kindWireText(StopKind kind);
    static QString legWireText(StopKind kind);

private:
    QString inventName();
    QString streetName(int index, bool northSouth) const;
    void buildNetwork();
    void buildPlaces();
    void buildParking();
    int addStop(StopKind kind, GeoPoint position, int route);

    GeoPoint m_centre;
    QTimeZone m_zone;
    quint64 m_seed;
    QList<QString> m_usedNames;
    QList<TransitStop> m_stops;
    QList<TransitRoute> m_routes;
    QList<Disruption> m_disruptions;
    QList<Place> m_places;
    QList<CarPark> m_carParks;
    QStringList m_suburbs;
};

} // namespace sample

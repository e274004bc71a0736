#pragma once

#include "sample_city.h"

#include <QDateTime>
#include <QJsonObject>
#include <optional>

namespace sample {

struct ParkingStay {
    std::optional<QDateTime> arrive;
    std::optional<QDateTime> depart;
    bool priced() const { return arrive && depart && *depart > *arrive; }
};

struct ParkingAreaQuery {
    GeoPoint location;
    double north = 0;
    double east = 0;
    double south = 0;
    double west = 0;
    std::optional<double> radius;
    std::optional<int> limit;
    std::optional<double> vehicleHeight;
    ParkingStay stay;
};

// Car parks and kerbside parking of the sample city: the map layer's features and one
// facility's details, with availability following the time of day and prices for the stay.
class ParkingService {
public:
    explicit ParkingService(const SampleCity& city);

    QJsonObject area(const ParkingAreaQuery& query, const QDateTime& now) const;
    // Nothing for an unknown facility or a kind that does not match it.
    std::optional<QJsonObject> details(const QString& kind, const QString& id, const ParkingStay& stay,
                                       std::optional<GeoPoint> from, const QDateTime& now) const;

    // The price of the stay, or nothing when the stay is not given.
    std::optional<double> cost(const CarPark& park, const ParkingStay& stay) const;

private:
    int freeBays(const CarPark& park, const QDateTime& now) const;
    QString availability(const CarPark& park, const QDateTime& now) const;
    QJsonObject openingHours(const CarPark& park) const;
    QJsonArray rates(const CarPark& park) const;
    QJsonArray travelEstimates(const CarPark& park, GeoPoint from, const QDateTime& now,
                               bool featureForm) const;
    QJsonObject geometry(const CarPark& park) const;

    const SampleCity& m_city;
};

} // namespace sample

#pragma once

#include "wire_format.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Plain records of the sample city; SampleCity builds them once from the seed.
namespace sample {

enum class StopKind { Train, Tram, Bus, Ferry, NightBus, Regional };

struct TransitStop {
    QString id;
    QString name;
    StopKind kind = StopKind::Bus;
    GeoPoint position;
    std::optional<QString> address;
    QList<int> routes;
};

struct TransitRoute {
    QString id;
    QString name;
    QString color;
    bool nightService = false;
    StopKind kind = StopKind::Bus;
    QList<int> stops; // in the direction-0 order
    int headwayMinutes = 10;
    int secondsBetweenStops = 90;
    int serviceStartMinute = 300; // first departure from the origin, minutes after local midnight
    int serviceEndMinute = 1440;  // last departure before this; may wrap past midnight
    QList<int> disruptions;
};

struct Disruption {
    QString id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> url;
};

struct Place {
    QString id;
    QString name;
    QString address;
    QString type;
    GeoPoint position;
};

struct OpeningInterval {
    QString open;
    QString close;
};

struct CarPark {
    QString id;
    bool onStreet = false;
    QString name;
    QString address;
    QString suburb;
    std::optional<QString> phone;
    GeoPoint position;
    QList<QList<GeoPoint>> lines;           // on-street stretches
    QList<QList<QList<GeoPoint>>> polygons; // on-street areas
    int bays = 0;
    bool reportsAvailability = true;
    double occupancyBias = 0;
    std::optional<double> clearance;
    QMap<QString, OpeningInterval> openingHours; // keyed by "mon" .. "other"
    QStringList facilities;
    std::optional<QString> bookingUrl;
    std::optional<QString> websiteUrl;
    double hourlyRate = 0; // on-street meters
    int maxStayHours = 0;  // on-street limit, 0 for none
};

} // namespace sample

#pragma once

#include "wire_format.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Plain records of the sample city: the plan's geography as generated, and what SampleCity builds
// on it once from the seed.
namespace sample {

enum class StopKind { Train, Tram, Bus, Ferry, NightBus, Regional };

// A street of the plan: its nodes in order, every crossing with another street among them.
struct PlanStreet {
    QString name;
    bool major = false;
    bool pier = false; // reaches into the water; a wharf is its end
    QList<int> nodes;
};

// A line of the plan: its way along the streets (or over the water) and its stops on that way.
struct PlanLine {
    StopKind kind = StopKind::Bus;
    QString name; // empty: an invented name
    QString color;
    int headwayMinutes = 10;
    int secondsBetweenStops = 90;
    QList<GeoPoint> path;
    QList<int> stops; // indexes into path, in the direction-0 order
};

// A hill of the plan: its top, its height above the land around and how far its slopes reach.
struct PlanHill {
    GeoPoint top;
    double height = 0;
    double radius = 1;
};

// A kerbside stretch of the plan along one street; an area beside the street when `area` is set.
struct PlanKerb {
    int street = 0;
    QList<GeoPoint> line;
    QList<GeoPoint> area;
};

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
    QList<int> stops;        // in the direction-0 order
    QList<GeoPoint> path;    // the way the route runs, first stop to last
    QList<int> stopVertices; // where each of its own stops lies on the path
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

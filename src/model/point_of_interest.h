#pragma once

#include "model/disruption.h"
#include "model/favouritable.h"
#include "model/geometry.h"
#include "model/point_of_interest_type.h"
#include "model/route.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace model {

// A public-transport stop with its routes and disruptions. Its identity is its id.
struct PointOfInterest {
    QString id;
    QString name;
    PointOfInterestType type = PointOfInterestType::bus_stop;
    std::optional<QString> address;
    QList<Route> routes;           // without duplicates, in route order
    QList<Disruption> disruptions; // in wire order
    bool isFavourite = false;
    QList<Route> favouritedRoutes; // in wire order, duplicates kept
    Geometry geometry;             // the default point unless a favourite group gives one

    // Reads a stop feature's properties object.
    static PointOfInterest fromJson(json::Element value);
    // The form the decoder reads back, favourite keys included.
    QJsonObject toJson() const;
    // The favourite-stop form sent to the backend.
    Favouritable toCompactFavourite() const;
};

} // namespace model

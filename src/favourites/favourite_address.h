#pragma once

#include "favourites/favourite_type.h"
#include "model/coordinate.h"

#include <QJsonObject>

namespace favourites {

// A favourite place as the backend keeps it.
struct FavouriteAddress {
    QString label;
    FavouriteType type = FavouriteType::other;
    qint64 order = 0;
    QString id; // not on the wire
    QString address;
    model::Coordinate coordinate;

    // {"label", "type", "address", "coordinate": {"latitude", "longitude"}, "order": 1}; no "id".
    QJsonObject toJson() const;
};

} // namespace favourites

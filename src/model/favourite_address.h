#pragma once

#include "model/coordinate.h"
#include "model/favourite_type.h"
#include "model/json_reader.h"

#include <QJsonObject>

namespace model {

// A favourite place as the backend keeps it.
struct FavouriteAddress {
    QString label;
    FavouriteType type = FavouriteType::other;
    qint64 order = 0;
    QString id; // not on the wire; read back as the coordinate form
    QString address;
    Coordinate coordinate;
    // The entry as the backend gave it, if it did: members the app does not use (in the entry and its
    // coordinate) and a kind it does not know are written back as they came.
    QJsonObject asRead;

    // {"label", "type", "address", "coordinate": {"latitude", "longitude"}, "order": 1} over what was
    // read; no "id" of its own.
    QJsonObject toJson() const;
    // Requires "label", "address", "coordinate" and a whole "order"; a "type" that names no kind is
    // `other`.
    static FavouriteAddress fromJson(json::Element value);

    // The id of a place kept by its position: "-37.8136_144.9631", "-37.0_145.0".
    static QString coordinateId(double latitude, double longitude);
};

} // namespace model

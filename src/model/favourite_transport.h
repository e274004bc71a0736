#pragma once

#include "model/favourite_type.h"
#include "model/stop.h"

#include <QJsonObject>
#include <QList>

namespace model {

// A favourite stop as the backend keeps it.
struct FavouriteTransport {
    QString label;
    FavouriteType type = FavouriteType::public_transport;
    qint64 order = 1;
    QString id; // "stopId" on the wire
    QList<Stop> favouriteRoutes;
    // The entry as the backend gave it, if it did: members the app does not use (in the entry and its
    // routes) and a kind it does not know are written back as they came.
    QJsonObject asRead;

    // {"label", "type", "order": 1, "routes": [{"id"}], "stopId"} over what was read; "order" is always
    // 1.
    QJsonObject toJson() const;
    // Requires a non-empty "stopId", "label", "routes" of {"id"} and a whole "order"; a "type" that
    // names no kind is `other`.
    static FavouriteTransport fromJson(json::Element value);
};

} // namespace model

#pragma once

#include "model/coordinate.h"
#include "model/direction.h"
#include "model/location_batch.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

#include <optional>

namespace guidance {

// How a position batch is filled with samples and how a waiting batch is kept in the user defaults
// ("mainRouteId", "routeId", "reRouteIndex", "locations"; the wire names differ).
class LocationBatchRecord {
public:
    // Takes the route id and reroute index always; adds one breadcrumb when the position is known with
    // a usable accuracy. The time is written in the given zone.
    static void trackLocation(model::LocationBatch& batch, const QString& routeId, qint64 reRouteIndex,
                              const model::Direction& direction,
                              const std::optional<model::Coordinate>& position, const QDateTime& now,
                              const QTimeZone& zone);

    static QVariantMap toStored(const model::LocationBatch& batch);
    // Nothing unless the map has the two ids as texts, an integer index and a list of maps.
    static std::optional<model::LocationBatch> fromStored(const QVariant& stored);
};

} // namespace guidance

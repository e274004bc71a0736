#pragma once

#include "backend/lumra_api.h"

#include <QByteArray>
#include <QString>

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <optional>

namespace backend {

// What the map needs of the backend: the raw GeoJSON answers of its region queries.
class MapDataSource {
public:
    virtual ~MapDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> fetchPointsOfInterest(const std::optional<QString>& type,
                                                                          double latitude, double longitude,
                                                                          qint64 radius, double zoom) = 0;
    virtual rx::Publisher<QByteArray, BackendError>
    fetchPOIParking(const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                    double latitude, double longitude, qint64 radius, const LumraApi::Bounds& bounds,
                    double zoom, double vehicleHeight) = 0;
};

} // namespace backend

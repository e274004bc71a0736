#pragma once

#include "backend/backend_error.h"
#include "backend/lumra_api.h"
#include "model/region_answer.h"
#include "rx/publisher.h"

#include <QString>

#include <optional>

namespace backend {

// What the map needs of the backend: the answers of its region queries, parsed for the map's readers.
class MapDataSource {
public:
    virtual ~MapDataSource() = default;
    virtual rx::Publisher<model::StopsAnswer, BackendError>
    fetchPointsOfInterest(const std::optional<QString>& type, double latitude, double longitude,
                          qint64 radius, double zoom) = 0;
    virtual rx::Publisher<model::ParkingAnswer, BackendError>
    fetchPOIParking(const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                    double latitude, double longitude, qint64 radius, const LumraApi::Bounds& bounds,
                    double zoom, double vehicleHeight) = 0;
};

} // namespace backend

/*
 * Declares the interface for asking after one car park by id and type, with optional times and
 * position; the answer arrives through a publisher, as the parking model or a BackendError.
 */
#pragma once

#include "model/poi_parking.h"

#include <QString>

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <optional>

namespace backend {

// A car park's details.
class POIParkingDetailsDataSource {
public:
    virtual ~POIParkingDetailsDataSource() = default;
    virtual rx::Publisher<model::POIParking, BackendError>
    fetchPOIParkingDetails(const QString& parkingId, const QString& type,
                           const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                           std::optional<double> latitude, std::optional<double> longitude) = 0;
};

} // namespace backend

#pragma once

#include "backend/backend_error.h"
#include "model/location_batch.h"
#include "rx/publisher.h"

#include <QByteArray>

namespace backend {

// Where the positions recorded during guidance are sent, one batch per call.
class LocationTrackingDataSource {
public:
    virtual ~LocationTrackingDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError>
    trackUserLocation(const model::LocationBatch& locationBatch) = 0;
};

} // namespace backend

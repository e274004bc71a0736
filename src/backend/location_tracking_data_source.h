#pragma once

#include "backend/backend_error.h"
#include "model/location_batch.h"
#include "rx/publisher.h"

#include <QString>

namespace backend {

// Where the positions recorded during guidance are sent, one batch per call; the answer's text is
// only shown on the console.
class LocationTrackingDataSource {
public:
    virtual ~LocationTrackingDataSource() = default;
    virtual rx::Publisher<QString, BackendError>
    trackUserLocation(const model::LocationBatch& locationBatch) = 0;
};

} // namespace backend

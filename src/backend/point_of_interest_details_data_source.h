#pragma once

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <QByteArray>
#include <QString>

namespace backend {

// A stop's details as the raw GeoJSON answer.
class PointOfInterestDetailsDataSource {
public:
    virtual ~PointOfInterestDetailsDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> fetchPointOfInterestDetails(const QString& id) = 0;
};

} // namespace backend

#pragma once

#include <QByteArray>
#include <QString>
#include "backend/backend_error.h"
#include "rx/publisher.h"

namespace backend {

// A stop's details as the raw GeoJSON answer.
class PointOfInterestDetailsDataSource {
public:
    virtual ~PointOfInterestDetailsDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> fetchPointOfInterestDetails(const QString& id) = 0;
};

} // namespace backend

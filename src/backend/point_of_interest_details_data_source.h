#pragma once

#include "backend/backend_error.h"
#include "model/geojson_feature.h"
#include "model/point_of_interest.h"
#include "rx/publisher.h"
#include <QString>

namespace backend {

// A stop's details: the answer's feature, its own point beside the properties.
class PointOfInterestDetailsDataSource {
public:
    virtual ~PointOfInterestDetailsDataSource() = default;
    virtual rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, BackendError>
    fetchPointOfInterestDetails(const QString& id) = 0;
};

} // namespace backend

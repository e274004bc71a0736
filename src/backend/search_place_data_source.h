#pragma once

#include "backend/backend_error.h"
#include "model/coordinate.h"
#include "rx/publisher.h"

#include <QByteArray>

namespace backend {

// The reverse place lookup: the raw GeoJSON answer naming the places at a position.
class SearchPlaceDataSource {
public:
    virtual ~SearchPlaceDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> searchPlaceData(const model::Coordinate& coordinate) = 0;
};

} // namespace backend

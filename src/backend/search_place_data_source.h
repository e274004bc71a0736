#pragma once

#include "backend/backend_error.h"
#include "model/coordinate.h"
#include "rx/publisher.h"

#include "model/destination_result.h"

#include <QList>

namespace backend {

// The reverse place lookup: the places at a position, read as the place search reads them.
class SearchPlaceDataSource {
public:
    virtual ~SearchPlaceDataSource() = default;
    virtual rx::Publisher<QList<model::DestinationResult>, BackendError>
    searchPlaceData(const model::Coordinate& coordinate) = 0;
};

} // namespace backend

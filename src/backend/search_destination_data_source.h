#pragma once

#include "model/coordinate.h"

#include <QByteArray>
#include <QString>

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <optional>

namespace backend {

// The place search as the raw GeoJSON answer.
class SearchDestinationDataSource {
public:
    virtual ~SearchDestinationDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError>
    searchDestinationsData(const QString& searchText,
                           const std::optional<model::Coordinate>& proximityCoordinate) = 0;
};

} // namespace backend

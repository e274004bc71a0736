/*
 * Declares the interface for searching places by text, with an optional proximity coordinate; its
 * publisher delivers one list type for all results or fails with BackendError.
 */
#pragma once

#include "model/coordinate.h"

#include "model/destination_result.h"

#include <QList>
#include <QString>

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <optional>

namespace backend {

// The place search: every result that reads.
class SearchDestinationDataSource {
public:
    virtual ~SearchDestinationDataSource() = default;
    virtual rx::Publisher<QList<model::DestinationResult>, BackendError>
    searchDestinationsData(const QString& searchText,
                           const std::optional<model::Coordinate>& proximityCoordinate) = 0;
};

} // namespace backend

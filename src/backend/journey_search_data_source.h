#pragma once

#include "model/coordinate.h"
#include "model/journey_routes.h"
#include "model/sort_type.h"

#include <QDateTime>
#include <QString>

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <optional>

namespace backend {

// The journey planner. A search names a departure time, an arrival time or both.
class JourneySearchDataSource {
public:
    virtual ~JourneySearchDataSource() = default;
    virtual rx::Publisher<model::JourneyRoutes, BackendError>
    searchJourneyPlanner(const model::Coordinate& fromCoordinate, const model::Coordinate& toCoordinate,
                         const QString& transportTypes, const std::optional<QDateTime>& departingAt,
                         const std::optional<QDateTime>& arrivingBy, model::SortType sortType) = 0;
};

} // namespace backend

#pragma once

#include "model/departure_timetable.h"

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <QString>

namespace backend {

// The timetable of one departure's run, by the run's path.
class DepartureTimetableDataSource {
public:
    virtual ~DepartureTimetableDataSource() = default;
    virtual rx::Publisher<model::DepartureTimetable, BackendError>
    fetchDepartureTimetable(const QString& path) = 0;
};

} // namespace backend

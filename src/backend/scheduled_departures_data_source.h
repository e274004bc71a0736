/*
 * Declares the interface for asking for departures by stop id, route ids and a limit, answered
 * through a publisher that can fail with BackendError.
 */
#pragma once

#include "model/scheduled_departures.h"

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <QString>
#include <QStringList>

namespace backend {

// A stop's next departures.
class ScheduledDeparturesDataSource {
public:
    virtual ~ScheduledDeparturesDataSource() = default;
    virtual rx::Publisher<model::ScheduledDepartures, BackendError>
    fetchScheduledDepartures(const QString& pointOfInterestId, const QStringList& routeIds, qint64 limit) = 0;
};

} // namespace backend

#pragma once

#include <QtGlobal>

#include <optional>

namespace backend {

// The configured departure polling interval in seconds; the departures store never polls faster than
// every 30 s.
class ScheduledDeparturesConfiguration {
public:
    virtual ~ScheduledDeparturesConfiguration() = default;
    virtual std::optional<qint64> minimumPollingIntervalSec() const = 0;
};

} // namespace backend

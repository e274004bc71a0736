#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/departure_timetable_data_source.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "model/scheduled_departures.h"
#include "platform/clock.h"
#include "platform/console_capture.h"
#include "rx/future.h"
#include "rx/virtual_scheduler.h"
#include "support/fake_details.h"
#include "support/outside_analytics.h"
#include "support/scheduler_clock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace stops_test {

using namespace std::chrono_literals;

using testsupport::SchedulerClock;

// 2023-04-05 17:30:00 at +10:00, the device's "now" at scheduler time 0.
QDateTime origin();

// A virtual main loop, a device clock in the given zone on it, and the console collected.
struct Device {
    explicit Device(const QTimeZone& zone = QTimeZone::utc());

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    SchedulerClock clock;
    platform::ConsoleCapture console;
};

model::Route route(const QString& id, const QString& hexColor = QStringLiteral("FFB531"));

// A departure of the route, leaving in `inSec` seconds, scheduled at `scheduled` and estimated
// `lateBySec` later, shown in `zone`.
model::ScheduledDeparture departure(const QString& id, const QString& routeId, qint64 inSec,
                                    const QDateTime& scheduled, qint64 lateBySec = 0,
                                    const QTimeZone& zone = QTimeZone::utc());

// An answer of the given routes and departures, one per route id in `routeIds` (in order), ids
// "dep-0", "dep-1", ..., each leaving a minute after the one before.
model::ScheduledDepartures answer(const QStringList& routeIds, const QStringList& knownRoutes);

backend::BackendError statusError(int status);

// Every request is answered when the test says so.
template <class T>
struct PendingRequest {
    std::optional<rx::Promise<T, backend::BackendError>> promise;
    void resolve(T value) const { promise->resolve(std::move(value)); }
    void reject(backend::BackendError error) const { promise->reject(std::move(error)); }
};

template <class T>
rx::Future<T, backend::BackendError> pending(PendingRequest<T>& request)
{
    return rx::Future<T, backend::BackendError>(
        [&request](rx::Promise<T, backend::BackendError> promise) { request.promise.emplace(promise); });
}

struct DeparturesRequest : PendingRequest<model::ScheduledDepartures> {
    QString pointOfInterestId;
    QStringList routeIds;
    qint64 limit = 0;
};

struct FakeDepartures : backend::ScheduledDeparturesDataSource {
    std::deque<DeparturesRequest> requests;

    rx::Publisher<model::ScheduledDepartures, backend::BackendError>
    fetchScheduledDepartures(const QString& pointOfInterestId, const QStringList& routeIds,
                             qint64 limit) override
    {
        auto& request = requests.emplace_back();
        request.pointOfInterestId = pointOfInterestId;
        request.routeIds = routeIds;
        request.limit = limit;
        return pending(request);
    }
};

struct TimetableRequest : PendingRequest<model::DepartureTimetable> {
    QString path;
};

struct FakeTimetables : backend::DepartureTimetableDataSource {
    std::deque<TimetableRequest> requests;

    rx::Publisher<model::DepartureTimetable, backend::BackendError>
    fetchDepartureTimetable(const QString& path) override
    {
        auto& request = requests.emplace_back();
        request.path = path;
        return pending(request);
    }
};

using testsupport::FakeDetails;

struct Configuration : backend::ScheduledDeparturesConfiguration {
    std::optional<qint64> minimum;
    std::optional<qint64> minimumPollingIntervalSec() const override { return minimum; }
};

} // namespace stops_test

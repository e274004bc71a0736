/*
 * Shared support for the parking tests, replacing the main loop, the clock, the details backend
 * and the user's location with ones a test controls. A details call is stored in a queue, its
 * promise joins it there once the future runs, and the bytes a test sends pass through
 * backend::AnswerDecoder to the subscriber.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/poi_parking_details_data_source.h"
#include "backend/user_location_data_source.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "rx/future.h"
#include "rx/virtual_scheduler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, next to QString.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace parking_test {

QByteArray fixture(const char* path);

// A virtual main loop, a device clock standing at `now` in `zone`, and the console collected.
struct Device {
    explicit Device(const QDateTime& now, const QTimeZone& zone,
                    const QLocale& locale = QLocale(QLocale::English, QLocale::Australia))
        : clock(now, zone, locale)
    {
    }

    rx::VirtualScheduler scheduler;
    // Holds on to the scheduler, so the scheduler must be declared before it: members are
    // destroyed in reverse order.
    rx::ScopedMainScheduler main{scheduler};
    platform::ManualClock clock;
    platform::ConsoleCapture console;
};

// Every details request is kept with its arguments and answered when the test says so.
struct FakeParkingDetails final : backend::POIParkingDetailsDataSource {
    struct Request {
        QString parkingId;
        QString type;
        std::optional<QString> startTime;
        std::optional<QString> endTime;
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::optional<rx::Promise<QByteArray, backend::BackendError>> promise;
    };
    // A deque, because the closure below keeps a reference to its element, and adding at the end
    // leaves such references valid. Erasing a request whose future has not run yet would break
    // that.
    std::deque<Request> requests;

    rx::Publisher<model::POIParking, backend::BackendError>
    fetchPOIParkingDetails(const QString& parkingId, const QString& type,
                           const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                           std::optional<double> latitude, std::optional<double> longitude) override
    {
        auto& request =
            requests.emplace_back(Request{parkingId, type, startTime, endTime, latitude, longitude, {}});
        return backend::AnswerDecoder::parkingDetails(rx::Future<QByteArray, backend::BackendError>(
            [&request](rx::Promise<QByteArray, backend::BackendError> promise) {
                request.promise.emplace(promise);
            }));
    }
};

struct FakeLocation final : backend::UserLocationDataSource {
    // Starts with no known position until a test sends one.
    rx::CurrentValueSubject<OptionalCoordinate> location{std::nullopt};
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return true; }
};

} // namespace parking_test

#pragma once

// What the backend's tests share: the environment of a backend test, the outcome of a backend
// publisher, turning both loops until something holds, an HTTP client that counts what is under way,
// and the sample backend with its identity service on loopback. Header-only: only the tests that link
// the backend (and the sample backend) include it.

#include "backend/backend_error.h"
#include "platform/console_capture.h"
#include "platform/http_client.h"
#include "platform/memory_user_defaults.h"
#include "rx/publisher.h"
#include "rx/virtual_scheduler.h"
#include "sample_backend.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

// The single result of a backend publisher: its value, its failure, and whether it has ended.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<backend::BackendError> error;
    bool ended = false;
    rx::Cancellable subscription;

    // Ended without a failure.
    bool finished() const { return ended && !error; }
};

// Subscribes the outcome to the publisher; the outcome keeps the subscription.
template <class T>
void start(const rx::Publisher<T, backend::BackendError>& publisher, Outcome<T>& outcome)
{
    outcome.subscription = publisher.sink([&outcome](const T& v) { outcome.value = v; },
                                          [&outcome](const rx::Completion<backend::BackendError>& c) {
                                              outcome.ended = true;
                                              if (c.isFailure())
                                                  outcome.error = c.error();
                                          });
}

// How long a wait on loopback I/O may take before it counts as never: it only bounds how long a failure
// takes to show, so a machine busy with other work still delivers what comes late.
inline constexpr int loopbackPatienceMs = 60000;

// Turns Qt's event loop (sockets, loopback servers) and the virtual main loop together until done
// holds; false when the timeout passes first.
inline bool settle(rx::VirtualScheduler& scheduler, const std::function<bool()>& done,
                   int timeoutMs = loopbackPatienceMs)
{
    return QTest::qWaitFor(
        [&] {
            scheduler.runUntilIdle();
            return done();
        },
        timeoutMs);
}

// Sends through another client and counts the requests whose result has not been delivered yet.
// Once none is open and the main loop is idle, every request sent has reached its server, a late
// duplicate included.
class InFlightHttpClient final : public platform::HttpClient {
public:
    explicit InFlightHttpClient(std::shared_ptr<platform::HttpClient> inner)
        : m_inner(std::move(inner))
    {
    }

    [[nodiscard]] rx::Cancellable send(const platform::HttpRequest& request, Callback callback) override
    {
        ++*m_open;
        const auto close = [open = m_open, closed = std::make_shared<bool>(false)] {
            if (!std::exchange(*closed, true))
                --*open;
        };
        auto inner = std::make_shared<rx::Cancellable>(
            m_inner->send(request, [close, callback = std::move(callback)](platform::HttpResult result) {
                close();
                callback(std::move(result));
            }));
        return rx::Cancellable([close, inner] {
            inner->cancel();
            close();
        });
    }

    int inFlight() const { return *m_open; }

private:
    std::shared_ptr<platform::HttpClient> m_inner;
    std::shared_ptr<int> m_open = std::make_shared<int>(0);
};

// The environment of a backend test: the main loop on virtual time, user defaults in memory, and the
// console captured.
class BackendTest : public ::testing::Test {
protected:
    BackendTest() = default;

    bool settle(const std::function<bool()>& done, int timeoutMs = loopbackPatienceMs)
    {
        return testsupport::settle(scheduler, done, timeoutMs);
    }

    // Subscribes, then turns both loops until the publisher ends (a failure of the test if it does not).
    template <class T>
    Outcome<T> await(const rx::Publisher<T, backend::BackendError>& publisher, int timeoutMs = loopbackPatienceMs)
    {
        Outcome<T> outcome;
        start(publisher, outcome);
        EXPECT_TRUE(settle([&outcome] { return outcome.ended; }, timeoutMs)) << "no answer";
        outcome.subscription.cancel();
        return outcome;
    }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScope{scheduler};
    platform::MemoryUserDefaults defaults;
    platform::ConsoleCapture console;
};

// The sample backend and its identity service on 127.0.0.1, its data in a folder of its own and its
// clock at a fixed time.
struct SampleBackendOnLoopback {
    QTemporaryDir dataDir;
    std::unique_ptr<sample::SampleBackend> server;

    // Starts it; its lines go to the logger, or nowhere when there is none. False when it cannot listen.
    bool start(const QDateTime& now, std::function<void(const QString&)> logger = {})
    {
        if (!dataDir.isValid())
            return false;
        sample::BackendOptions options = sample::BackendOptions::defaults();
        options.port = 0;
        options.dataDir = dataDir.path();
        options.now = now;
        options.quiet = !logger;
        server = std::make_unique<sample::SampleBackend>(options);
        if (logger)
            server->setLogger(std::move(logger));
        return server->start();
    }

    sample::SampleBackend* operator->() const { return server.get(); }
};

} // namespace testsupport

/*
 * Assembles a journey planner store from fakes and a virtual scheduler, so time and backend
 * replies move when the test says so. The members are built first, then a test calls make() with
 * its two ends, drives the scheduler and the backend, and inspects the store. Free helpers shape
 * the replies that the backend fake is given.
 */
#pragma once

#include "journeys_fakes.h"
#include "journeys_fixture.h"

#include "journeys/journey_search_store.h"
#include "platform/console_capture.h"
#include "platform/recording_analytics.h"
#include "rx/scheduler.h"
#include "support/outside_analytics.h"

#include <gtest/gtest.h>

#include <memory>

namespace journeys_test {

// A planner on the virtual loop with a scripted backend, at 10:00:30 UTC on the device's clock.
class PlannerTest : public ::testing::Test {
protected:
    using Store = journeys::JourneySearchStore;
    using Types = Store::TransportTypes;

    // Declaration order matters from here on: the main scheduler and the clock are built on this
    // scheduler, and the analytics take the address of `measurement`, so each must follow what it
    // uses.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    // Starts 55 and a half minutes after baseTime(), so a journey built with the default offset
    // has already left by this clock. An offset of 56 leaves at 10:01, half a minute ahead.
    SchedulerClock clock{scheduler, QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), QTimeZone::utc()),
                         QTimeZone::utc()};
    platform::ConsoleCapture console;
    platform::RecordingAppMeasurement measurement;
    FakeJourneySearchDataSource backend;
    FakeUserLocation location;
    FakeDestinationSearchFactory search;
    testsupport::OutsideAnalytics analytics{{&measurement}};
    // Declared after the fakes it is given, so it is destroyed before them. Null until make()
    // runs.
    std::unique_ptr<Store> store;

    const std::shared_ptr<const model::LocationSearchResult> home = place("home", -37.81, 144.96);
    const std::shared_ptr<const model::LocationSearchResult> work = place("work", -37.85, 145.01);

    Store& make(std::shared_ptr<const model::LocationSearchResult> from,
                std::shared_ptr<const model::LocationSearchResult> to)
    {
        // On a second call the new store is built before the old one is destroyed, so both exist
        // for a moment, and requests of the first stay in the backend's record.
        store = std::make_unique<Store>(std::move(from), std::move(to), std::nullopt, backend, location,
                                        search, analytics, clock);
        return *store;
    }

    // Plans started so far: every plan with every mode asks for public transport first.
    qsizetype plansWithAllModes() const { return backend.sent().count(QStringLiteral("public_transport")); }
};

inline model::JourneyRoutes answerOf(QList<model::Journey> journeys)
{
    // The journeys come with the other two fields empty, so a leg's route or disruption ids have
    // nothing to match in this answer.
    return model::JourneyRoutes{std::move(journeys), {}, {}};
}

inline backend::BackendError statusError(int status)
{
    backend::StatusCodeError error;
    error.statusCode = status;
    return backend::APIError::statusCode(error);
}

} // namespace journeys_test

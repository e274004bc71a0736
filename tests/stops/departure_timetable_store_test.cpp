/*
 * Follows the store that loads the stops of one departure's run and picks the stop to scroll to.
 * Each test builds a store from a departure row, which sends the request from the constructor,
 * then answers it through a fake source and turns the scheduler to deliver the answer. Virtual
 * time stands in for waiting, so the tests can also show that nothing is asked again later.
 * Failure, a missing run address and release during a request are covered too.
 */
#include "stops/departure_timetable_store.h"

#include "stops_fixture.h"

#include <gtest/gtest.h>

using stops::DepartureTimetableStore;
using stops::ScheduledDepartureListItem;
using namespace stops_test;

namespace {

// The departure time carries the zone of the given moment, so the stop's time and zone agree.
model::DepartureStop stop(const QString& id, const QDateTime& leaves)
{
    model::DepartureStop s;
    s.stopId = id;
    s.stopName = u"Stop "_qs + id;
    s.departureTime = {leaves, leaves.timeZone()};
    return s;
}

// 10:00, 10:05, 10:10, 10:15, 10:20 at +10:00, stops "100" to "104".
QList<model::DepartureStop> run()
{
    QList<model::DepartureStop> stops;
    for (int i = 0; i < 5; ++i)
        stops << stop(QString::number(100 + i),
                      QDateTime(QDate(2023, 4, 5), QTime(10, 5 * i), QTimeZone(36000)));
    return stops;
}

// The device is declared first and so outlives the source and the analytics. The stores are locals
// of the tests or released in them, so they go before all three.
struct TimetableFixture : ::testing::Test {
    Device device{QTimeZone(10 * 3600)};
    FakeTimetables source;
    testsupport::OutsideAnalytics analytics;

    // Schedules the departure on the same day and offset as run(), so that its time can be
    // compared with the stops'. The run address can be replaced to test a missing or empty one.
    std::shared_ptr<ScheduledDepartureListItem> departureRow(const QString& id, const QTime& scheduled,
                                                             std::optional<QString> runUri = u"/runs/951"_qs)
    {
        auto d = departure(id, u"R-86"_qs, 300, QDateTime(QDate(2023, 4, 5), scheduled, QTimeZone(36000)));
        d.runUri = std::move(runUri);
        return ScheduledDepartureListItem::make(d, route(u"R-86"_qs, u"FFB531"_qs), {}, device.clock.now(),
                                                device.clock);
    }
};

} // namespace

TEST_F(TimetableFixture, LoadsTheRunOnceWhenMade)
{
    DepartureTimetableStore store(departureRow(u"dep-1"_qs, QTime(10, 5)), source, analytics);
    EXPECT_TRUE(store.isLoading());
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0].path, u"/runs/951"_qs);
    EXPECT_EQ(store.routeHexColor(), u"FFB531"_qs);

    source.requests[0].resolve({run()});
    EXPECT_TRUE(store.stops().isEmpty()); // answers land on the main loop
    device.scheduler.runUntilIdle();
    EXPECT_EQ(store.stops().size(), 5);
    EXPECT_FALSE(store.isLoading());
    // Ten minutes of virtual time would set off a repeating timer. The count staying at one shows
    // that the timetable is not polled.
    device.scheduler.advance(10min);
    EXPECT_EQ(source.requests.size(), 1u);
}

// The departure id is cut at its hyphens and a piece equal to a stop id wins: "951-104-20230405"
// gives stop "104", index 4, although the time is 10:00. Without a match the first stop not
// earlier than the schedule is taken, so 10:06 gives the 10:10 stop, index 2. If there is none,
// the index is 0.
TEST_F(TimetableFixture, ScrollTargetIsTheStopNamedInTheDepartureIdElseTheFirstNotEarlier)
{
    struct Case {
        const char16_t* departureId;
        QTime scheduled;
        int index;
    };
    const Case cases[] = {
        {u"951-104-20230405", QTime(10, 0), 4}, // named, whatever the times
        {u"951--103-", QTime(10, 0), 3},        // empty pieces are skipped
        {u"951-x", QTime(10, 5), 1},            // an equal time is not earlier
        {u"951-x", QTime(10, 6), 2},
        {u"951-x", QTime(9, 0), 0},
        {u"951-x", QTime(11, 0), 0}, // every stop earlier
        {u"10", QTime(10, 5), 1},    // a piece must equal the stop id, not be part of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.departureId).toStdString());
        DepartureTimetableStore store(departureRow(QString::fromUtf16(c.departureId), c.scheduled), source,
                                      analytics);
        EXPECT_EQ(store.currentStopIndex(), 0); // no stops yet
        // The source is shared by all cases, so the newest request is the one that belongs to this
        // store.
        source.requests.back().resolve({run()});
        device.scheduler.runUntilIdle();
        EXPECT_EQ(store.currentStopIndex(), c.index);
    }
}

TEST_F(TimetableFixture, FailureSendsOneEventAndEndsLoadingWithNoStops)
{
    DepartureTimetableStore store(departureRow(u"dep-1"_qs, QTime(10, 5)), source, analytics);
    std::vector<backend::BackendError> events;
    auto watching = store.presentErrorAlertPublisher().sink([&](const backend::BackendError& e) {
        events.push_back(e);
        // Checked inside the callback because the order matters: a subscriber hears of the error
        // while the store still reports loading, and only then does loading end.
        EXPECT_TRUE(store.isLoading()); // the error goes out first
    });
    source.requests[0].reject(statusError(500));
    device.scheduler.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].statusCode(), 500);
    EXPECT_FALSE(store.isLoading());
    EXPECT_TRUE(store.stops().isEmpty());
    EXPECT_TRUE(device.console.lines().last().startsWith(u"ERROR : "_qs));
    device.scheduler.advance(10min);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(source.requests.size(), 1u);
}

TEST_F(TimetableFixture, DepartureWithoutARunAddressRequestsNothingAndFailsAsAnInvalidAddress)
{
    for (std::optional<QString> runUri : {std::optional<QString>(), std::optional<QString>(u""_qs)}) {
        DepartureTimetableStore store(departureRow(u"dep-1"_qs, QTime(10, 5), runUri), source, analytics);
        std::vector<backend::BackendError> events;
        // The subscriber can only attach after the constructor has run, so the error for a bad
        // address must still reach it then. Neither a missing nor an empty address gets as far as
        // the source.
        auto watching = store.presentErrorAlertPublisher().sink(
            [&](const backend::BackendError& e) { events.push_back(e); });
        device.scheduler.runUntilIdle();
        EXPECT_TRUE(source.requests.empty());
        ASSERT_EQ(events.size(), 1u);
        ASSERT_TRUE(events[0].apiError());
        EXPECT_EQ(events[0].apiError()->kind(), backend::APIError::Kind::invalidURL);
        EXPECT_FALSE(store.isLoading());
    }
}

TEST_F(TimetableFixture, ReleaseCancelsTheRequestInFlight)
{
    // Held by pointer so that the store can be destroyed in the middle of its request.
    auto store =
        std::make_unique<DepartureTimetableStore>(departureRow(u"dep-1"_qs, QTime(10, 5)), source, analytics);
    bool loadingEnded = false;
    // The flag turns true if a query that is no longer loading is published, and it has to stay
    // false through the release and the late answer.
    auto watching = store->queryPublisher().sink(
        [&](const DepartureTimetableStore::Query& query) { loadingEnded = !query.isLoading(); });
    store.reset();
    EXPECT_EQ(device.console.lines().last(), u"deinit DepartureTimetableStore"_qs);
    source.requests[0].resolve({run()});
    device.scheduler.runUntilIdle();
    EXPECT_FALSE(loadingEnded);
}

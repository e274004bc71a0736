/*
 * Drives the store through its whole cycle with a fake source and a fake scheduler. A route filter
 * reaching the store starts a request; the answer becomes rows, and its arrival arms the poll that
 * sends the next request. The tests answer, reject or overtake those requests and then check the
 * rows, the loading and error state, the routes asked for and the timers left. Requests go out and
 * answers arrive in scheduler turns, so most steps run the scheduler before they look at the
 * result.
 */
#include "stops/scheduled_departures_store.h"

#include "rx/current_value_subject.h"
#include "stops_fixture.h"

#include <gtest/gtest.h>

#include <limits>

using stops::ScheduledDeparturesStore;
using namespace stops_test;

namespace {

QStringList departureIds(const ScheduledDeparturesStore::Rows& rows)
{
    QStringList ids;
    for (const auto& r : rows)
        ids << r->departureId();
    return ids;
}

QStringList routeIdsOf(const ScheduledDeparturesStore::Rows& rows)
{
    QStringList ids;
    for (const auto& r : rows)
        ids << r->route().id;
    return ids;
}

// The store refers to the members above it. It is declared last and therefore destroyed first,
// while they still exist.
struct StoreFixture : ::testing::Test {
    Device device;
    FakeDepartures source;
    Configuration configuration;
    rx::CurrentValueSubject<QList<model::Route>> filter{QList<model::Route>{}};
    std::unique_ptr<ScheduledDeparturesStore> store;

    void make(QList<model::Route> routes = {})
    {
        // Sent before the store exists, so the store's subscription starts with these routes and
        // its first request carries them.
        filter.send(std::move(routes));
        store = std::make_unique<ScheduledDeparturesStore>(u"19843"_qs, source, configuration,
                                                           filter.publisher(), device.clock);
    }

    // Makes the store, runs its first request and answers it with departures of R-1, R-2 and R-3.
    void loaded()
    {
        make();
        // Runs the turn that sends the first request; until then a fresh fixture has no request to
        // answer.
        device.scheduler.runUntilIdle();
        source.requests.back().resolve(
            answer({u"R-1"_qs, u"R-2"_qs, u"R-3"_qs}, {u"R-1"_qs, u"R-2"_qs, u"R-3"_qs}));
        device.scheduler.runUntilIdle();
        // A fatal check in a helper ends only the helper, so the calling test goes on even when
        // this fails.
        ASSERT_EQ(store->scheduledDepartures().size(), 3);
    }
};

} // namespace

TEST_F(StoreFixture, FirstRequestComesOneTurnAfterCreationWithTheFiltersRoutesAndLimitTwenty)
{
    make({route(u"R-86"_qs), route(u"R-10"_qs)});
    // Creating the store sends nothing and shows no loading; both begin with the first turn.
    EXPECT_TRUE(source.requests.empty());
    EXPECT_FALSE(store->isLoading());

    device.scheduler.runOneTurn();
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0].pointOfInterestId, u"19843"_qs);
    EXPECT_EQ(source.requests[0].routeIds, (QStringList{u"R-86"_qs, u"R-10"_qs}));
    EXPECT_EQ(source.requests[0].limit, 20);
    EXPECT_TRUE(store->isLoading());
    EXPECT_EQ(store->filteredRouteIds(), (QStringList{u"R-86"_qs, u"R-10"_qs}));
    // The line is logged when the filter reaches the store, so a single line means the filter was
    // taken once.
    EXPECT_EQ(device.console.lines(), QStringList{uR"(Sink Route Filters : ["R-86", "R-10"])"_qs});
}

TEST_F(StoreFixture, AnswerBecomesRowsOfKnownRoutesInOrderAtOneReceiptTime)
{
    make();
    device.scheduler.runUntilIdle();
    EXPECT_EQ(device.console.lines(), QStringList{u"Sink Route Filters : []"_qs});
    QStringList routeIds;
    // Departures 4 and 11 name a route that the answer doesn't list, so 18 of the 20 become rows.
    for (int i = 0; i < 20; ++i)
        routeIds << (i == 4 || i == 11 ? u"R-GONE"_qs : (i % 2 ? u"R-10"_qs : u"R-86"_qs));
    auto a = answer(routeIds, {u"R-86"_qs, u"R-10"_qs});
    model::Disruption d1, d2;
    d1.id = u"D-1"_qs;
    d2.id = u"D-2"_qs;
    a.disruptions = {d1, d2};
    // The ids are given in the opposite order to the answer's disruptions, so the check below can
    // tell which order wins.
    a.departures[0].disruptionIds = {u"D-2"_qs, u"D-9"_qs, u"D-1"_qs};
    a.departures[1].disruptionIds = {u"D-9"_qs};
    // The 2 s before the answer and the 1 s after it separate the receipt time from both the
    // request time and the time of the check: the rows must say origin + 2 s.
    device.scheduler.advance(2s);
    source.requests.back().resolve(a);
    device.scheduler.advance(1s);

    const auto& rows = store->scheduledDepartures();
    ASSERT_EQ(rows.size(), 18);
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        if (i != 4 && i != 11)
            expected << QStringLiteral("dep-%1").arg(i);
    }
    EXPECT_EQ(departureIds(rows), expected);
    for (const auto& r : rows)
        EXPECT_EQ(r->requestReceiptDate(), origin().addSecs(2));
    // In the answer's order of disruptions; an unknown id is ignored.
    ASSERT_EQ(rows[0]->disruptions().size(), 2);
    EXPECT_EQ(rows[0]->disruptions()[0].id, u"D-1"_qs);
    EXPECT_EQ(rows[0]->disruptions()[1].id, u"D-2"_qs);
    EXPECT_TRUE(rows[1]->disruptions().isEmpty());
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(store->error());
    EXPECT_EQ(device.console.lines().last(), u"Sink Scheduled Departures : 18"_qs);
}

TEST_F(StoreFixture, RowsOfRoutesOutsideTheFilterAreDropped)
{
    make({route(u"R-1"_qs), route(u"R-3"_qs)});
    device.scheduler.runUntilIdle();
    // R-2 is a known route in this answer, so only the filter can drop its two departures.
    source.requests.back().resolve(
        answer({u"R-1"_qs, u"R-2"_qs, u"R-3"_qs, u"R-2"_qs}, {u"R-1"_qs, u"R-2"_qs, u"R-3"_qs}));
    device.scheduler.runUntilIdle();
    EXPECT_EQ(routeIdsOf(store->scheduledDepartures()), (QStringList{u"R-1"_qs, u"R-3"_qs}));
}

TEST_F(StoreFixture, PollsSilentlyAtTheConfiguredIntervalNeverBelowThirtySeconds)
{
    struct Case {
        std::optional<qint64> minimum;
        std::chrono::seconds interval;
    };
    // The interval is the larger of 30 s and the configured value: 45 stays 45, while 10, -5 and
    // no value give 30.
    const Case cases[] = {{std::nullopt, 30s}, {45, 45s}, {10, 30s}, {30, 30s}, {-5, 30s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum.value_or(-1));
        // The fake source outlives each store, so requests of the previous case have to go before
        // they are counted again.
        source.requests.clear();
        configuration.minimum = c.minimum;
        loaded();
        std::vector<bool> loading;
        auto watching = store->queryPublisher().dropFirst().sink(
            [&](const ScheduledDeparturesStore::Query& query) { loading.push_back(query.isLoading()); });
        // Drops the lines of the first load, so the poll's own line is the only one left to
        // compare.
        device.console.clear();

        device.scheduler.advance(c.interval - 1ms);
        EXPECT_EQ(source.requests.size(), 1u);
        device.scheduler.advance(1ms);
        ASSERT_EQ(source.requests.size(), 2u);
        EXPECT_EQ(device.console.lines(), QStringList{u"POLLING DEPARTURES"_qs});
        EXPECT_EQ(source.requests[1].routeIds, QStringList());
        source.requests.back().resolve(answer({u"R-1"_qs}, {u"R-1"_qs}));
        device.scheduler.runUntilIdle();
        // The poll's single departure replaces the three loaded before.
        EXPECT_EQ(store->scheduledDepartures().size(), 1);
        // The poll went by without the loading state (its end writes false again); the next one is
        // armed a full interval on.
        EXPECT_EQ(loading, std::vector<bool>{false});
        device.scheduler.advance(c.interval);
        EXPECT_EQ(source.requests.size(), 3u);
        // Ends this store's polling before the next case, which would otherwise build its store
        // while the old one still exists.
        store.reset();
    }
}

TEST(PollingInterval, ConfiguredValuesOutsideATimersReachWaitTheLongest)
{
    // The longest wait is the largest int in milliseconds cut to whole seconds: 2147483647 / 1000
    // * 1000 = 2147483000 ms.
    EXPECT_EQ(ScheduledDeparturesStore::pollingInterval(std::numeric_limits<qint64>::max()),
              std::chrono::milliseconds(std::numeric_limits<int>::max() / 1000 * 1000));
    EXPECT_EQ(ScheduledDeparturesStore::pollingInterval(std::numeric_limits<qint64>::min()), 30s);
}

TEST_F(StoreFixture, NoDeparturesEmptiesTheListAndPollingGoesOn)
{
    loaded();
    device.scheduler.advance(30s);
    ASSERT_EQ(source.requests.size(), 2u);
    // A 404 is taken as an answer with no departures: the rows go, no error is set and the next
    // poll is armed as usual.
    source.requests.back().reject(statusError(404));
    device.scheduler.runUntilIdle();
    EXPECT_TRUE(store->scheduledDepartures().isEmpty());
    EXPECT_FALSE(store->error());
    EXPECT_FALSE(store->isLoading());
    device.scheduler.advance(30s);
    EXPECT_EQ(source.requests.size(), 3u);
}

TEST_F(StoreFixture, OtherFailuresKeepTheRowsSetTheErrorAndStopPollingUntilAReload)
{
    make({route(u"R-1"_qs)});
    device.scheduler.runUntilIdle();
    source.requests.back().resolve(answer({u"R-1"_qs, u"R-1"_qs}, {u"R-1"_qs}));
    device.scheduler.runUntilIdle();
    // A failed reload: loading, then the error with the rows still shown.
    store->reloadScheduledDepartures();
    // A reload sends its request at once, without waiting for a turn, so back() is already the
    // reload's request.
    source.requests.back().reject(statusError(500));
    device.scheduler.runUntilIdle();
    EXPECT_EQ(store->scheduledDepartures().size(), 2);
    ASSERT_TRUE(store->error());
    EXPECT_EQ(store->error()->statusCode(), 500);
    EXPECT_TRUE(store->hasError());
    EXPECT_FALSE(store->isLoading());
    // Twenty poll intervals pass without a request, so a failure leaves no poll armed.
    device.scheduler.advance(10min);
    EXPECT_EQ(source.requests.size(), 2u);

    std::vector<std::pair<bool, bool>> states; // isLoading, error present, as each write goes out
    auto watching =
        store->queryPublisher().dropFirst().sink([&](const ScheduledDeparturesStore::Query& query) {
            states.emplace_back(query.isLoading(), bool(query.error()));
        });
    store->reloadScheduledDepartures();
    // No turn has run since the reload, so loading is set inside the call itself.
    EXPECT_TRUE(store->isLoading());
    EXPECT_FALSE(store->error());
    // A single write sets loading and clears the error, so a view never sees the old error next to
    // the loading state.
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{true, false}}));
    ASSERT_EQ(source.requests.size(), 3u);
    EXPECT_EQ(source.requests.back().routeIds, QStringList{u"R-1"_qs});
    source.requests.back().resolve(answer({u"R-1"_qs}, {u"R-1"_qs}));
    device.scheduler.runUntilIdle();
    // The successful answer arms polling again, which the failure had ended.
    device.scheduler.advance(30s);
    EXPECT_EQ(source.requests.size(), 4u);
}

TEST_F(StoreFixture, TransportFailureCodeIsShownToTheList)
{
    loaded();
    store->reloadScheduledDepartures();
    source.requests.back().reject(platform::UrlError(platform::UrlError::NotConnectedToInternet));
    device.scheduler.runUntilIdle();
    // Transport failures show their own numeric code, while the status error below gives 0, so the
    // earlier code must not linger.
    EXPECT_EQ(store->errorCode(), -1009);
    store->reloadScheduledDepartures();
    source.requests.back().reject(statusError(500));
    device.scheduler.runUntilIdle();
    EXPECT_EQ(store->errorCode(), 0);
}

TEST_F(StoreFixture, EveryRequestReplacesThePendingPollAndTheOlderRequest)
{
    loaded();
    // The first load was answered at 0 s, so its poll is due at 30 s.
    device.scheduler.advance(20s);
    // A new filter with the poll 10 s away.
    filter.send({route(u"R-2"_qs)});
    device.scheduler.runUntilIdle();
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(device.scheduler.pendingTimers(), 3u); // the three rows' countdowns, no poll
    // Another filter before the answer: the older request's answer is dropped.
    filter.send({route(u"R-3"_qs)});
    device.scheduler.runUntilIdle();
    ASSERT_EQ(source.requests.size(), 3u);
    // The overtaken request is answered first; if it still counted, its R-2 answer could reach the
    // list or arm a poll of its own.
    source.requests[1].resolve(answer({u"R-2"_qs}, {u"R-2"_qs}));
    source.requests[2].resolve(answer({u"R-3"_qs, u"R-3"_qs}, {u"R-3"_qs}));
    device.scheduler.runUntilIdle();
    EXPECT_EQ(routeIdsOf(store->scheduledDepartures()), (QStringList{u"R-3"_qs, u"R-3"_qs}));
    // The answer at 20 s arms a full interval: nothing at 30 s, a poll at 50 s.
    device.scheduler.advance(30s - 1ms);
    EXPECT_EQ(source.requests.size(), 3u);
    device.scheduler.advance(1ms);
    EXPECT_EQ(source.requests.size(), 4u);
    // The poll asks with the latest filter, not with the one the store was made with.
    EXPECT_EQ(source.requests.back().routeIds, QStringList{u"R-3"_qs});
}

TEST_F(StoreFixture, ReleasingTheStoreStopsPollsRequestsAndFilters)
{
    loaded();
    store.reset();
    // Covers the poll and the countdowns of the three rows, which end with the store because
    // nothing else holds them.
    EXPECT_EQ(device.scheduler.pendingTimers(), 0u);
    // The filter subject lives on in the fixture, so sending to it shows that the store's
    // subscription has ended.
    filter.send({route(u"R-2"_qs)});
    device.scheduler.advance(10min);
    EXPECT_EQ(source.requests.size(), 1u);

    // Released with a request in flight: its answer goes nowhere.
    make();
    device.scheduler.runUntilIdle();
    ASSERT_EQ(source.requests.size(), 2u);
    store.reset();
    // The source can still resolve a request whose store is gone; the result must neither reach
    // the store nor arm a poll.
    source.requests.back().resolve(answer({u"R-1"_qs}, {u"R-1"_qs}));
    device.scheduler.advance(10min);
    EXPECT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(device.scheduler.pendingTimers(), 0u);
}

TEST_F(StoreFixture, FocusTakesOnlyRowsOfTheList)
{
    loaded();
    auto* second = store->scheduledDepartures()[1].get();
    store->setFocusedDeparture(second);
    // The setter takes a plain pointer as QML passes it, while this getter returns an owning one,
    // so the addresses are compared.
    EXPECT_EQ(store->onFocusScheduledDeparture().get(), second);
    EXPECT_EQ(store->focusedDeparture(), second);
    // Null clears the focus.
    store->setFocusedDeparture(nullptr);
    EXPECT_FALSE(store->onFocusScheduledDeparture());
}

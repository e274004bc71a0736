/*
 * Runs the turn-by-turn store on the shared guidance fixture, with test-controlled position,
 * search and speech and a virtual scheduler. A test calls start() with a journey, moves the store
 * on with position fixes, scheduler time or reroute requests, and reads back its texts, distances
 * and state. Sample batches leave the store as notifications, which the tests observe themselves;
 * reroutes leave it as searches, which the tests answer and then run the scheduler to have
 * handled.
 */
#include "guidance/location_batch_manager.h"
#include "guidance_fixture.h"

using namespace guidance_test;

namespace {

class StoreTest : public GuidanceFixture {};

TEST_F(StoreTest, CreationTextsFromTheFirstInstruction)
{
    struct Case {
        const char* name;
        QList<model::Direction> directions;
        QString remainTime;
        QString arrival;
        QString distance;
        QString unit;
    };
    // Remaining time never reads below "1min", even for 0 or 59 seconds, while the arrival time
    // stays at 8:00am for both. 3660 seconds are 61 minutes, hence 9:01am. Distance changes unit
    // at exactly 1000 m.
    const QList<Case> cases{
        {"no instructions", {}, "1min", "8:00am", "0", "m"},
        {"59 s and 999 m", {step("a", 0, 999, 59)}, "1min", "8:00am", "999", "m"},
        {"61 min and 1000 m", {step("a", 0, 1000, 3660)}, "1h 1min", "9:01am", "1.0", "km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(journey(c.directions));
        EXPECT_EQ(store->remainTime(), c.remainTime);
        EXPECT_EQ(store->arrivalTime(), c.arrival);
        EXPECT_EQ(store->remainDistance(), c.distance);
        EXPECT_EQ(store->remainDistanceLbl(), c.unit);
    }
}

TEST_F(StoreTest, InstructionDistancesAreTheGapsBetweenRemainingDistances)
{
    start(journey({step("a", 0, 2000, 0), step("b", 100, 500, 0), step("c", 200, 450, 0)}));
    const auto& d = *store->directions();
    // The gap is the previous remaining distance less the instruction's own: 2000 - 500 = 1500 m,
    // shown with two decimals, and 500 - 450 = 50 m.
    EXPECT_EQ(d[1].distanceForwardString, "1.50 km");
    EXPECT_EQ(d[2].distanceForwardString, "50 m");
    EXPECT_EQ(d[0].distanceForward, 0); // the user stands on the first point
}

TEST_F(StoreTest, WithoutAPositionTheFirstInstructionIsMeasuredFromTheFirstFix)
{
    // The position is taken away before start(), so the store begins with nothing to measure from
    // and shows distance 0 with an empty text.
    location.location.send(std::nullopt);
    start(journey(straightRide()));
    EXPECT_FALSE(store->hasUserLocation());
    EXPECT_EQ(store->userDirection()->distanceForward, 0);
    EXPECT_EQ(store->userDirection()->distanceForwardString, "");

    fix(at(-25));
    EXPECT_TRUE(store->hasUserLocation());
    EXPECT_NEAR(store->directions()->first().distanceForward, 25, 0.5);
    EXPECT_NEAR(store->userDirection()->distanceForward, 25, 0.5);
    // Coming nearer to the first point does not pass it.
    fix(at(-15));
    EXPECT_EQ(store->passedPoint(), 0);
    EXPECT_NEAR(store->userDirection()->distanceForward, 15, 0.5);
}

TEST_F(StoreTest, RerouteProfileFollowsTheRouteConditions)
{
    model::JourneyDetailItem item;
    // leastCongested decides the profile although leastEffort stands first in the list, so
    // precedence does not come from list order.
    item.routeConditions = {model::RouteCondition::leastEffort, model::RouteCondition::leastCongested};
    EXPECT_EQ(guidance::TurnByTurnNavigationStore::sortTypeOf(item), model::SortType::sortBySafest);
    item.routeConditions = {model::RouteCondition::leastEffort};
    EXPECT_EQ(guidance::TurnByTurnNavigationStore::sortTypeOf(item), model::SortType::sortByLeastEffort);
    item.routeConditions = {model::RouteCondition::fastest};
    EXPECT_EQ(guidance::TurnByTurnNavigationStore::sortTypeOf(item), model::SortType::sortByFastest);
}

TEST_F(StoreTest, RouteLinesFromTheLegsAndTheirFlatPoints)
{
    routeLinesAsGiven = true;
    start(journey(straightRide()));
    ASSERT_TRUE(store->poylineRoutes());
    ASSERT_EQ(store->poylineRoutes()->size(), 1);
    EXPECT_EQ(store->poylineRoutes()->first().coordinates.size(), 4);
    EXPECT_EQ(store->polyLineRoutePointFlat().size(), 4);
}

TEST_F(StoreTest, BatchesAreSampledAndPostedOnTheirTimers)
{
    std::vector<model::LocationBatch> posted;
    auto sub = center.observe(guidance::LocationBatchManager::notificationName,
                              [&](const QVariant& v) { posted.push_back(v.value<model::LocationBatch>()); });
    start(journey(straightRide()));
    store->setUserDirection(std::nullopt);
    scheduler.advance(60s); // samples skipped without an instruction; the batch goes anyway
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].locations.isEmpty());
    EXPECT_EQ(posted[0].mainRouteId, "main-1");

    store->setUserDirection(store->directions()->first());
    // Samples come every 15 seconds and batches every 60, so 30 seconds after the first batch
    // there are two samples.
    scheduler.advance(30s);
    EXPECT_EQ(store->locationBatch().locations.size(), 2);
    EXPECT_EQ(store->locationBatch().routeId, "route-1");
    mainRouteId = QStringLiteral("main-2");
    // The main route id is read again with the next sample. A changed id starts a fresh batch, so
    // the count is 1 and not 3, and the two samples of main-1 are not carried over.
    scheduler.advance(15s);
    EXPECT_EQ(store->locationBatch().locations.size(), 1);
    EXPECT_EQ(store->locationBatch().mainRouteId, "main-2");

    // Leaving guidance sends what was sampled since the last batch, once.
    store->stopTracking();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].locations.size(), 1);
    EXPECT_EQ(posted[1].mainRouteId, "main-2");
    // Stopping again, resetting and letting two batch intervals pass must post nothing more.
    store->stopTracking();
    store->reset();
    scheduler.advance(120s);
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(StoreTest, ArrivalSendsTheSamplesSinceTheLastBatch)
{
    std::vector<model::LocationBatch> posted;
    auto sub = center.observe(guidance::LocationBatchManager::notificationName,
                              [&](const QVariant& v) { posted.push_back(v.value<model::LocationBatch>()); });
    start(journey(straightRide()));
    scheduler.advance(60s);
    ASSERT_EQ(posted.size(), 1u);
    scheduler.advance(30s);
    // Copied before the ride, because arrival empties the store's batch.
    const auto sampled = store->locationBatch().locations;
    ASSERT_FALSE(sampled.isEmpty());
    // Rides north in 7 m steps until the store reports arrival; the 300 m limit keeps the loop
    // finite if it never does.
    for (double north = 0; north <= 300 && !store->isFinished(); north += 7)
        fix(at(north));
    ASSERT_TRUE(store->isFinished());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].locations, sampled);
    EXPECT_EQ(posted[1].routeId, "route-1");
    EXPECT_TRUE(store->locationBatch().locations.isEmpty());

    // Nothing sampled since: leaving sends no empty batch.
    store->stopTracking();
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(StoreTest, SoundSwitchCutsOffAndEmptiesTheQueueEitherWay)
{
    start(journey(straightRide()));
    store->lumraSpeech().textToSpeech("one", false, false);
    store->lumraSpeech().textToSpeech("two", false, false);
    store->setIsPlaySoundOpen(false);
    EXPECT_TRUE(store->lumraSpeech().speechTextList().isEmpty());
    EXPECT_FALSE(store->lumraSpeech().isPlaySoundOpen());
    // The store's switch stops the running prompt and clears the waiting one, so "two" is never
    // spoken.
    EXPECT_EQ(speech->calls.last(), "stop");
    store->lumraSpeech().textToSpeech("muted", false, false);
    EXPECT_EQ(speech->spoken, QStringList{"one"});
    store->setIsPlaySoundOpen(true);
    EXPECT_TRUE(store->lumraSpeech().isPlaySoundOpen());
}

TEST_F(StoreTest, RerouteWithoutAPositionOrAJourneyIsAFailedSearch)
{
    start(journey(straightRide()));
    location.location.send(std::nullopt);
    store->requestReroute();
    // The request count must return to 0, since only the step from 0 to 1 starts a search. Left at
    // 1, it would block the request made below once a position is back.
    EXPECT_FALSE(store->isRerouting());
    EXPECT_EQ(store->rerouteRequests().value(), 0);
    EXPECT_TRUE(search.searches.empty());

    location.location.send(model::Coordinate{startLat, startLon, 0, 5});
    store->requestReroute();
    EXPECT_EQ(search.searches.size(), 1u);
}

TEST_F(StoreTest, OnlyTheStepToOneSearchesAndAFailureEndsTheCycle)
{
    start(journey(straightRide()));
    // The first request starts the search, and the other two only raise the count while it runs.
    // The failure sets the count back to 0 and keeps the current route.
    store->requestReroute();
    store->requestReroute();
    store->requestReroute();
    ASSERT_EQ(search.searches.size(), 1u);
    EXPECT_TRUE(store->isRerouting());
    search.searches[0].answer->fail(platform::UrlError(platform::UrlError::TimedOut));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isRerouting());
    EXPECT_EQ(store->rerouteRequests().value(), 0);
    EXPECT_EQ(store->journeyDetailItem()->routeId, "route-1");
}

TEST_F(StoreTest, NoCandidateOfTheSameKindKeepsTheRouteButTakesASample)
{
    start(journey(straightRide()));
    model::Journey bus;
    bus.transportType = model::JourneyTransportType::publicTransport;
    store->requestReroute();
    // The only candidate is public transport, which does not match the kind of the current
    // journey, so a successful answer still changes no route.
    search.searches[0].answer->send(model::JourneyRoutes{{bus}, {}, {}});
    search.searches[0].answer->finish();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->journeyDetailItem()->routeId, "route-1");
    EXPECT_FALSE(store->isReroute());
    EXPECT_EQ(store->rerouteIndex(), 1);
    EXPECT_EQ(store->locationBatch().locations.size(), 1);
    // The sample carries index 0 although the store's own rerouteIndex already stands at 1.
    EXPECT_EQ(store->locationBatch().reRouteIndex, 0);
}

TEST_F(StoreTest, AfterResetRerouteRequestsAreIgnored)
{
    start(journey(straightRide()));
    // After a reset the position is still there, so the missing search is due to the reset alone.
    store->reset();
    store->requestReroute();
    EXPECT_TRUE(search.searches.empty());
    EXPECT_FALSE(store->isTrackingTimerActive());
}

} // namespace

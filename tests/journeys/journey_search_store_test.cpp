/*
 * Checks when the journey search store plans, what it sends and which answers it accepts. Changes
 * to the ends, the time or the sort order are planned on a later scheduler turn, while a mode
 * selection or a refresh sends its requests at once. Inputs that match the last plan to the minute
 * are skipped, but a refresh goes out anyway. Tests run the scheduler, then read the backend's
 * request list, and call forget() to count afresh.
 */
#include "planner_fixture.h"

#include "model/user_location_result.h"

namespace {

using namespace journeys_test;
using model::JourneyTransportType;
using SearchResultFor = journeys::JourneySearchStore::SearchResultFor;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class JourneySearchStoreTest : public PlannerTest {};

TEST_F(JourneySearchStoreTest, CreatedWithBothEndsPlansOnceOnTheNextTurn)
{
    make(home, work);
    EXPECT_TRUE(backend.requests.isEmpty());
    scheduler.runUntilIdle();
    // No mode was chosen, so the one plan covers four modes with a request for each.
    EXPECT_EQ(backend.sent(), (QStringList{"public_transport", "walk", "road", "bicycle"}));
    const auto& request = backend.requests.first();
    EXPECT_EQ(request.from.latitude, -37.81);
    EXPECT_EQ(request.to.longitude, 145.01);
    EXPECT_EQ(request.from.speed, -1);
}

TEST_F(JourneySearchStoreTest, OriginDefaultsToTheKnownPositionElseNothingIsPlanned)
{
    // A null origin asks for the default. With no position known it stays null, and a destination
    // alone starts no plan.
    make(nullptr, work);
    scheduler.runUntilIdle();
    EXPECT_EQ(store->fromDestination(), nullptr);
    EXPECT_TRUE(backend.requests.isEmpty());

    // Has to come before make(), since the origin is checked right after creation, before the
    // scheduler has run.
    location.location.send(model::Coordinate{-37.8, 144.9});
    make(nullptr, work);
    ASSERT_NE(store->fromDestination(), nullptr);
    EXPECT_EQ(store->fromDestination()->id(), QStringLiteral("USER_LOCATION_RESULT_ID"));
    EXPECT_TRUE(store->isFromUserLocation());
    scheduler.runUntilIdle();
    // A plan over all modes sends several requests, so plans are counted here and not the entries
    // in the request list.
    EXPECT_EQ(plansWithAllModes(), 1);
}

TEST_F(JourneySearchStoreTest, InputsThatMatchTheLastPlanToTheMinuteDoNotPlanAgain)
{
    make(home, work);
    scheduler.runUntilIdle();
    // Seconds do not count in the comparison: 8:15:10 plus 40 seconds is 8:15:50, the same minute,
    // while plus 50 seconds is 8:16:00 and plans again. Creation already made one plan, so the
    // totals go 2, 2, 3.
    const QDateTime tomorrow(QDate(2026, 12, 15), QTime(8, 15, 10), QTimeZone::utc());
    store->setSelectedDate(tomorrow);
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 2);
    store->setSelectedDate(tomorrow.addSecs(40)); // 8:15:50
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 2);
    store->setSelectedDate(tomorrow.addSecs(50)); // 8:16:00
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 3);
    EXPECT_EQ(backend.requests.last().departingAt, tomorrow.addSecs(50));

    // An end cleared and set again within the minute matches the last complete inputs.
    store->setToDestination(nullptr);
    // These are the coordinates of work, so the ends count as unchanged. Both writes happen before
    // the scheduler runs.
    store->setToDestination(place("work", -37.85, 145.01));
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 3);
}

TEST_F(JourneySearchStoreTest, WithoutAChosenTimeTheSameEndsPlanAgainInTheNextMinute)
{
    make(home, work);
    scheduler.runUntilIdle();
    // With no chosen time, the minute of the clock is compared instead. The clock starts at
    // 10:00:30, so this write still falls in the minute of the first plan; 60 seconds later it is
    // 10:01:30 and the same ends plan again.
    store->setToDestination(work);
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 1);
    scheduler.advance(std::chrono::seconds(60));
    store->setToDestination(work);
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 2);
    // The current time when the plan was triggered.
    EXPECT_EQ(backend.requests.last().departingAt,
              QDateTime(QDate(2026, 12, 14), QTime(10, 1, 30), QTimeZone::utc()));
}

TEST_F(JourneySearchStoreTest, ASortOrderChangePlansTheSameRequests)
{
    make(home, work);
    scheduler.runUntilIdle();
    const QStringList first = backend.sent();
    backend.forget();
    store->setSortType(model::SortType::sortBySafest);
    scheduler.runUntilIdle();
    EXPECT_EQ(backend.sent(), first);
    // The new order starts a plan although ends and time are the same, yet the requests still ask
    // for sortByFastest: the chosen order does not reach the backend.
    for (const auto& request : backend.requests)
        EXPECT_EQ(request.sortType, model::SortType::sortByFastest);
}

TEST_F(JourneySearchStoreTest, ModeSelectionsPlanAtOnceUnlessRepeated)
{
    make(home, work);
    scheduler.runUntilIdle();
    backend.forget();
    store->searchFilterChanged().send({JourneyTransportType::walk, JourneyTransportType::publicTransport});
    // Read without running the scheduler, so the requests went out during send(). Two modes make
    // three requests: one for the combination, then one for each mode.
    EXPECT_EQ(backend.sent(), (QStringList{"public_transport,walk", "walk", "public_transport"}));
    store->searchFilterChanged().send({JourneyTransportType::walk, JourneyTransportType::publicTransport});
    EXPECT_EQ(backend.requests.size(), 3);
    store->searchFilterChanged().send({JourneyTransportType::publicTransport, JourneyTransportType::walk});
    // Order counts in the comparison: the same two modes the other way round are a new selection,
    // so the total is 3 + 3 = 6.
    EXPECT_EQ(backend.requests.size(), 6);

    make(nullptr, work);
    store->searchFilterChanged().send({JourneyTransportType::drive});
    EXPECT_EQ(store->filters(), Types{JourneyTransportType::drive});
    scheduler.runUntilIdle();
    // With no position known, the new store has no origin, so it keeps the selection but sends
    // nothing. The backend is shared by both stores, so the total of 6 carries over.
    EXPECT_EQ(backend.requests.size(), 6);
}

TEST_F(JourneySearchStoreTest, OpeningThePlaceSearchPreparesItForTheEditedEnd)
{
    const auto me = std::make_shared<model::UserLocationResult>(
        *model::UserLocationResult::fromUsersLocation(model::Coordinate{-37.8, 144.9}));
    struct Case {
        const char* name;
        std::shared_ptr<const model::LocationSearchResult> from;
        std::shared_ptr<const model::LocationSearchResult> to;
        bool positionKnown;
        SearchResultFor edit;
        bool allowsUserLocation;
        QString searchText;
    };
    // Rows three and four differ only in the destination: without one, the user's position is not
    // offered for the origin. Rows five and six differ in whether the destination is already that
    // position, which rules it out as well. An unknown position alone does not, as row five shows.
    const Case cases[] = {
        {"to absent, origin set, position known", home, nullptr, true, SearchResultFor::to, true, ""},
        {"origin is me, destination a place", me, work, true, SearchResultFor::to, false, "Place work"},
        {"editing my own origin", me, work, true, SearchResultFor::from, true, ""},
        {"editing my own origin, no destination", me, nullptr, true, SearchResultFor::from, false, ""},
        {"no position, no end is me", home, work, false, SearchResultFor::from, true, "Place home"},
        {"no position, destination is me", home, me, false, SearchResultFor::from, false, "Place home"},
    };
    for (const Case& c : cases) {
        // Sent before make() so that the store is created with the row's position; nullopt clears
        // what an earlier row left.
        location.location.send(c.positionKnown ? std::optional(model::Coordinate{-37.8, 144.9})
                                               : std::nullopt);
        search.made.clear();
        make(c.from, c.to);
        store->presentSearchFor(c.edit);
        EXPECT_EQ(store->searchResultFor(), c.edit) << c.name;
        EXPECT_EQ(store->allowsUserLocationSelectionInSearch(), c.allowsUserLocation) << c.name;
        ASSERT_EQ(search.made.size(), 1) << c.name;
        // The search starts with the name of the edited end. An absent end or the user's own
        // position gives an empty text.
        EXPECT_EQ(search.made[0]->searchText, c.searchText) << c.name;
        EXPECT_EQ(search.made[0]->hasPerformedSearch, false) << c.name;
        EXPECT_EQ(search.made[0]->resultsCleared, 1) << c.name;
        EXPECT_TRUE(store->isSearchPresented()) << c.name;
    }
    // The planner keeps one place search.
    store->presentSearchFor(SearchResultFor::from);
    EXPECT_EQ(search.made.size(), 1);
}

TEST_F(JourneySearchStoreTest, AChosenPlaceFillsTheEditedEndOnTheNextTurnAndClosesTheSearch)
{
    make(home, work);
    store->presentSearchFor(SearchResultFor::from);
    const auto office = place("office", -37.9, 145.1);
    store->selectedSearchResult().send(office);
    // Still the old origin, because the choice is delivered on the next turn. Running one turn,
    // and not until idle, shows that a single turn is enough.
    EXPECT_EQ(store->fromDestination(), home);
    scheduler.runOneTurn();
    EXPECT_EQ(store->fromDestination(), office);
    EXPECT_EQ(store->toDestination(), work);
    EXPECT_FALSE(store->isSearchPresented());
}

TEST_F(JourneySearchStoreTest, SwapWithBothEndsPlansTheSwappedJourneyLast)
{
    make(home, work);
    scheduler.runUntilIdle();
    backend.forget();
    store->swapToAndFromDestinations();
    EXPECT_EQ(store->fromDestination(), work);
    EXPECT_EQ(store->toDestination(), home);
    scheduler.runUntilIdle();
    // The state between the two writes plans first and is replaced at once.
    ASSERT_EQ(plansWithAllModes(), 2);
    // Between the two writes both ends hold the same place, so the first plan has equal ends. Each
    // plan adds several requests, so the first and last entries stand for the two plans; the last
    // goes from -37.85 to -37.81.
    EXPECT_EQ(backend.requests.first().from, backend.requests.first().to);
    EXPECT_EQ(backend.requests.last().from.latitude, -37.85);
    EXPECT_EQ(backend.requests.last().to.latitude, -37.81);
}

TEST_F(JourneySearchStoreTest, SwapLeavingAnEndAbsentPlansNothing)
{
    make(home, nullptr);
    scheduler.runUntilIdle();
    store->swapToAndFromDestinations();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->fromDestination(), nullptr);
    EXPECT_EQ(store->toDestination(), home);
    // This holds for the moment between the two writes too, unlike a swap with both ends set,
    // which plans from it.
    EXPECT_TRUE(backend.requests.isEmpty());
    EXPECT_TRUE(store->journeyListItems().isEmpty());

    store->swapToAndFromDestinations();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->fromDestination(), home);
    EXPECT_TRUE(backend.requests.isEmpty());

    // With a destination afterwards, the swapped state plans as usual.
    store->setToDestination(work);
    scheduler.runUntilIdle();
    EXPECT_EQ(plansWithAllModes(), 1);
}

TEST_F(JourneySearchStoreTest, RefreshPlansAgainAndEndsWithTheLoading)
{
    make(home, nullptr);
    // With no destination nothing is sent, so the flags must stay down: they are lowered by an
    // answer, and none would come.
    store->refresh();
    EXPECT_FALSE(store->isRefreshing());
    EXPECT_FALSE(store->isLoading());

    make(home, work);
    store->searchFilterChanged().send({JourneyTransportType::walk});
    // Index 0 is the walk request just sent. After forget() the list starts over, so the same
    // index below means the refresh's request.
    backend.answer(0, answerOf({journey(JourneyTransportType::walk, 600)}));
    scheduler.runUntilIdle();
    backend.forget();
    store->refresh();
    EXPECT_TRUE(store->isRefreshing());
    EXPECT_TRUE(store->isLoading());
    // The inputs equal those of the last plan, yet the refresh sends its request, and does so
    // before the scheduler runs.
    EXPECT_EQ(backend.sent(), QStringList{"walk"});
    backend.answer(0, answerOf({}));
    // The answer takes effect when the scheduler runs, and an empty one ends the loading and the
    // refresh just the same.
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(store->isRefreshing());
}

TEST_F(JourneySearchStoreTest, AfterResetNothingReachesTheStore)
{
    make(home, work);
    // Leaves a running request and then an open place search for reset() to cut off.
    store->searchFilterChanged().send({JourneyTransportType::walk});
    store->presentSearchFor(SearchResultFor::to);
    store->reset();
    ASSERT_EQ(search.made.size(), 1);
    EXPECT_EQ(search.made[0]->forceResets, 1);
    // The running plan's answer is dropped.
    backend.answer(0, answerOf({journey(JourneyTransportType::walk, 600)}));
    store->searchFilterChanged().send({JourneyTransportType::drive});
    store->selectedSearchResult().send(place("office", 1, 2));
    store->setToDestination(place("elsewhere", 3, 4));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->filters(), Types{JourneyTransportType::walk});
    EXPECT_EQ(store->fromDestination(), home);
    // A handled choice would have closed the search, so the raised flag shows that the office was
    // ignored. reset() does not lower the flag itself.
    EXPECT_TRUE(store->isSearchPresented());
    // The one request is the walk plan from before the reset; the later mode and destination
    // changes added none.
    EXPECT_EQ(backend.requests.size(), 1);
    EXPECT_TRUE(store->journeyListItems().isEmpty());
}

TEST_F(JourneySearchStoreTest, NoJourneyFoundOnlyBeforeAnyRequest)
{
    make(home, work);
    // True right after creation, before anything is sent. An answered plan without journeys turns
    // it false, so after that an empty result shows in the list and not in this flag.
    EXPECT_TRUE(store->hasNoJourneyFound());
    store->searchFilterChanged().send({JourneyTransportType::walk});
    backend.answer(0, answerOf({}));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->hasNoJourneyFound());
    EXPECT_TRUE(store->journeyListItems().isEmpty());
}

} // namespace

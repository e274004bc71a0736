/*
 * Checks how the search store turns a choice of modes into backend requests and their answers into
 * one list. The mode requests go out together with the fastest cycling request, and the other two
 * cycling profiles follow once that one is answered; each answer is then merged, with repeats
 * dropped and labels set. The fake backend keeps the requests in order, and a test answers or
 * fails them by position or by mode name. Answers take effect when the scheduler runs, so a test
 * runs it before reading the store. The request list and the cycling merge are also tested as
 * plain functions, without a store.
 */
#include "planner_fixture.h"

namespace {

using namespace journeys_test;
using journeys::JourneyListItem;
using model::JourneyTransportType;
using model::RouteCondition;
using model::SortType;
using T = JourneyTransportType;
using Conditions = QList<RouteCondition>;

class JourneyPlanningTest : public PlannerTest {
protected:
    // A store with both ends whose creation plan has run and been forgotten.
    Store& planner()
    {
        make(home, work);
        scheduler.runUntilIdle();
        // Positions start at 0 again from here, so a test can address the requests of its own plan
        // by index.
        backend.forget();
        return *store;
    }
};

// Combinations with public transport come first, cycling before walking, and then the single modes
// in the order they were chosen. Choosing all overrides whatever stands beside it. Cycling alone
// adds no mode request but sets the flag, and driving is not combined with anything.
TEST(JourneyRequestList, OneRequestPerModeWithTheCombinationsFirst)
{
    struct Case {
        QList<T> filters;
        QStringList requests;
        bool cycling;
    };
    const Case cases[] = {
        {{T::all}, {"public_transport", "walk", "road"}, true},
        {{T::all, T::walk}, {"public_transport", "walk", "road"}, true},
        {{T::drive, T::all}, {"public_transport", "walk", "road"}, true},
        {{T::publicTransport}, {"public_transport"}, false},
        {{T::walk}, {"walk"}, false},
        {{T::drive}, {"road"}, false},
        {{T::cycle}, {}, true},
        {{T::publicTransport, T::walk}, {"public_transport,walk", "public_transport", "walk"}, false},
        {{T::walk, T::publicTransport}, {"public_transport,walk", "walk", "public_transport"}, false},
        {{T::cycle, T::publicTransport}, {"public_transport,bicycle", "public_transport"}, true},
        {{T::publicTransport, T::cycle, T::walk},
         {"public_transport,bicycle", "public_transport,walk", "public_transport", "walk"},
         true},
        {{T::cycle, T::drive}, {"road"}, true},
        {{T::drive, T::walk}, {"road", "walk"}, false},
        {{T::cycle, T::walk}, {"walk"}, true},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        const auto list = journeys::JourneySearchStore::requestList(c.filters);
        EXPECT_EQ(list.modeRequests, c.requests) << c.requests.join('|').toStdString();
        EXPECT_EQ(list.cycling, c.cycling) << c.requests.join('|').toStdString();
    }
}

TEST_F(JourneyPlanningTest, EveryModeSendsTheModeRequestsThenTheThreeCyclingProfiles)
{
    planner();
    // No filter was sent, so this shows that the store's starting choice already covers every
    // mode.
    store->refresh();
    EXPECT_EQ(backend.sent(), (QStringList{"public_transport", "walk", "road", "bicycle"}));
    for (const auto& request : backend.requests)
        EXPECT_EQ(request.sortType, SortType::sortByFastest);
    backend.answer(3, answerOf({cycleJourney(900)}));
    scheduler.runOneTurn();
    // The other two profiles start one turn after the fastest answer was merged.
    EXPECT_EQ(backend.requests.size(), 4);
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.requests.size(), 6);
    EXPECT_EQ(backend.requests[4].transportTypes, QStringLiteral("bicycle"));
    EXPECT_EQ(backend.requests[4].sortType, SortType::sortBySafest);
    EXPECT_EQ(backend.requests[5].sortType, SortType::sortByLeastEffort);
}

TEST_F(JourneyPlanningTest, TheChosenTimeIsADepartureOrAnArrival)
{
    planner();
    const QDateTime at(QDate(2026, 12, 15), QTime(8, 15), QTimeZone::utc());
    store->searchFilterChanged().send({T::drive});
    store->setSelectedDate(at);
    scheduler.runUntilIdle();
    // Each change starts a new plan, so the latest request is the one that carries the current
    // choice.
    EXPECT_EQ(backend.requests.last().departingAt, at);
    EXPECT_FALSE(backend.requests.last().arrivingBy.has_value());
    // The chosen moment is kept and moves from one field to the other, so exactly one of the two
    // is set at a time.
    store->setDateSelectionType(model::DateSelectionType::arriveBy);
    scheduler.runUntilIdle();
    EXPECT_FALSE(backend.requests.last().departingAt.has_value());
    EXPECT_EQ(backend.requests.last().arrivingBy, at);
}

TEST_F(JourneyPlanningTest, ModeAnswersAreListedOnceInTheOrderTheyCame)
{
    planner();
    store->searchFilterChanged().send({T::publicTransport, T::walk});
    const auto shared = journey(T::publicTransport, 1500, {rideLeg(model::JourneyLegType::train, "t")}, 3);
    backend.answer(backend.indexOf("public_transport"),
                   answerOf({shared, journey(T::publicTransport, 1700)}));
    scheduler.runUntilIdle();
    // The first answer with journeys ends loading, although two of the three requests are still
    // open.
    EXPECT_FALSE(store->isLoading());
    auto again = shared;
    // The order index is the one thing that differs, and it is not part of the journey's identity,
    // so this still counts as a repeat.
    again.orderIndex = 4;
    backend.answer(backend.indexOf("public_transport,walk"), answerOf({again}));
    scheduler.runUntilIdle();
    // The list of mode journeys keeps all 2 + 1 items; the repeat is dropped in the shown list.
    EXPECT_EQ(store->journeyNoneCycleListItems().size(), 3);
    ASSERT_EQ(store->journeyListItems().size(), 2);
    // The first answer's item is the one shown.
    EXPECT_EQ(store->journeyListItems()[0]->journey().orderIndex, 0);
}

TEST_F(JourneyPlanningTest, ACyclingJourneyHidesTheSameJourneyOfAModeRequest)
{
    planner();
    store->searchFilterChanged().send({T::cycle, T::walk});
    const auto ride = cycleJourney(900, 2);
    auto sameRide = ride;
    sameRide.orderIndex = 7;
    backend.answer(backend.indexOf("walk"), answerOf({sameRide, journey(T::walk, 2400)}));
    // The cycling answer is given second, yet its item is the one listed and comes first, as its
    // label shows below.
    backend.answer(backend.indexOf("bicycle"), answerOf({ride}));
    scheduler.runUntilIdle();
    ASSERT_EQ(store->journeyListItems().size(), 2);
    EXPECT_EQ(store->journeyListItems()[0]->journey().orderIndex, 0);
    EXPECT_EQ(store->journeyListItems()[0]->routeConditions(), Conditions{RouteCondition::fastest});
    EXPECT_EQ(store->journeyListItems()[1]->journey().transportType, T::walk);
}

TEST(JourneyCyclingMerge, LabelsTheFirstCyclingOnlyJourneyOfEachProfile)
{
    using journeys::JourneySearchStore;
    // The train leg means that this journey is not cycling-only, so it takes no label even though
    // its transport type is cycle.
    const auto mixed =
        journey(T::cycle, 1000,
                {moveLeg(model::JourneyLegType::cycle, 300), rideLeg(model::JourneyLegType::train, "t")});
    const auto fastestMixed = JourneyListItem::make(mixed, {}, {}, deviceLocale());
    const auto fastestPure = JourneyListItem::make(cycleJourney(1100, 1), {}, {}, deviceLocale());
    const auto safestMixed = JourneyListItem::make(mixed, {}, {}, deviceLocale());
    const auto safestPure = JourneyListItem::make(cycleJourney(1200, 2), {}, {}, deviceLocale());
    const auto effortMixed = JourneyListItem::make(mixed, {}, {}, deviceLocale());

    // The arguments go safest, least effort, fastest. The order matters, because among equal
    // journeys the later one is kept.
    const auto merged = JourneySearchStore::mergeCyclingRoutes({safestMixed, safestPure}, {effortMixed},
                                                               {fastestMixed, fastestPure});
    EXPECT_EQ(fastestPure->routeConditions(), Conditions{RouteCondition::fastest});
    EXPECT_EQ(safestPure->routeConditions(), Conditions{RouteCondition::leastCongested});
    // No cycling-only journey in the least-effort answer: nothing labelled there.
    EXPECT_TRUE(effortMixed->routeConditions().isEmpty());
    // The fastest answer gives only its cycling-only journeys; the mixed journey is the least-effort one.
    ASSERT_EQ(merged.size(), 3);
    // Five items go in. The mixed journey of the fastest answer is left out, and the safest and
    // least-effort mixed ones are the same journey, of which the later stays.
    EXPECT_TRUE(merged.contains(fastestPure));
    EXPECT_TRUE(merged.contains(safestPure));
    EXPECT_TRUE(merged.contains(effortMixed));
}

TEST(JourneyCyclingMerge, TheLastOccurrenceSurvivesWithTheLabelsOfTheEarlierOnes)
{
    using journeys::JourneySearchStore;
    // Each call makes the same ride with another order index: separate items with one identity,
    // which the merge has to reduce to one.
    const auto make = [](qint64 order) {
        return JourneyListItem::make(cycleJourney(900, 0, order), {}, {}, deviceLocale());
    };
    {
        const auto safest = make(0);
        const auto fastest = make(1);
        const auto merged = JourneySearchStore::mergeCyclingRoutes({safest}, {}, {fastest});
        ASSERT_EQ(merged.size(), 1);
        EXPECT_EQ(merged[0], fastest);
        EXPECT_EQ(fastest->routeConditions(),
                  (Conditions{RouteCondition::fastest, RouteCondition::leastCongested}));
    }
    {
        const auto safest = make(0);
        const auto effort = make(1);
        const auto fastest = make(2);
        const auto merged = JourneySearchStore::mergeCyclingRoutes({safest}, {effort}, {fastest});
        ASSERT_EQ(merged.size(), 1);
        EXPECT_EQ(merged[0], fastest);
        // The survivor's own label comes first, then those of the dropped items from the nearest
        // back to the earliest.
        EXPECT_EQ(fastest->routeConditions(),
                  (Conditions{RouteCondition::fastest, RouteCondition::leastEffort,
                              RouteCondition::leastCongested}));
    }
}

TEST(JourneyCyclingMerge, MergingAgainAfterEveryAnswerAddsNoLabelTwice)
{
    using journeys::JourneySearchStore;
    // The second journey of both answers is labelled by neither profile, so only the merge touches it.
    const auto firstSafest = JourneyListItem::make(cycleJourney(800, 0), {}, {}, deviceLocale());
    const auto secondSafest = JourneyListItem::make(cycleJourney(900, 5), {}, {}, deviceLocale());
    const auto firstFastest = JourneyListItem::make(cycleJourney(700, 9), {}, {}, deviceLocale());
    const auto secondFastest = JourneyListItem::make(cycleJourney(900, 5, 3), {}, {}, deviceLocale());
    secondSafest->setRouteConditions({RouteCondition::possibleDelays});
    // The store merges after each of up to three answers, and over the same items. The first run
    // copies possibleDelays to the later item; the second and third must find it there and not add
    // it again.
    for (int run = 0; run < 3; ++run)
        JourneySearchStore::mergeCyclingRoutes({firstSafest, secondSafest}, {},
                                               {firstFastest, secondFastest});
    EXPECT_EQ(secondFastest->routeConditions(), Conditions{RouteCondition::possibleDelays});
    EXPECT_EQ(firstFastest->routeConditions(), Conditions{RouteCondition::fastest});
}

TEST_F(JourneyPlanningTest, EachCyclingAnswerIsMergedAndCounted)
{
    planner();
    store->searchFilterChanged().send({T::cycle});
    backend.answer(0, answerOf({cycleJourney(900), cycleJourney(1000, 1)}));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.requests.size(), 3);
    // Position 1 is the safest profile. It shares the ride of 1000 with the fastest answer under
    // another order index, so the total becomes 2 + 2 - 1 = 3.
    backend.answer(1, answerOf({cycleJourney(1000, 1, 4), cycleJourney(1300, 2)}));
    scheduler.runUntilIdle();
    backend.answer(2, answerOf({}));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->journeyListItems().size(), 3);
    QList<qint64> counts;
    for (const auto& event : measurement.events()) {
        EXPECT_EQ(event.name, QStringLiteral("routes_returned_calculated"));
        ASSERT_TRUE(event.parameters.has_value());
        EXPECT_FALSE(event.parameters->contains(QStringLiteral("button_label")));
        counts.append(event.parameters->value(QStringLiteral("number_of_routes_returned")).toLongLong());
    }
    // The empty third answer adds no journey, but it is still merged and reported, which repeats
    // the 3.
    EXPECT_EQ(counts, (QList<qint64>{2, 3, 3}));
}

TEST_F(JourneyPlanningTest, ANewPlanNeverShowsTheAnswersOfTheOldOne)
{
    planner();
    store->searchFilterChanged().send({T::walk});
    store->searchFilterChanged().send({T::drive});
    // Position 0 is the walk request of the plan that the drive filter replaced. Its answer must
    // neither list a journey nor end the loading of the new plan.
    backend.answer(0, answerOf({journey(T::walk, 600)}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->journeyListItems().isEmpty());
    EXPECT_TRUE(store->isLoading());
    backend.answer(1, answerOf({journey(T::drive, 300)}));
    scheduler.runUntilIdle();
    ASSERT_EQ(store->journeyListItems().size(), 1);
    EXPECT_EQ(store->journeyListItems()[0]->journey().transportType, T::drive);
}

TEST_F(JourneyPlanningTest, LoadingEndsWhenEveryModeRequestHasFailed)
{
    const backend::BackendError failures[] = {platform::UrlError(platform::UrlError::TimedOut),
                                              statusError(404), statusError(500),
                                              backend::APIError::badData()};
    for (const auto& failure : failures) {
        // A new store is made for each failure, so no error is left over from the round before.
        planner();
        store->searchFilterChanged().send({T::publicTransport, T::walk});
        ASSERT_EQ(backend.requests.size(), 3);
        backend.fail(0, failure);
        backend.fail(1, statusError(503));
        scheduler.runUntilIdle();
        // One request is still open here. A status of 500 as the first failure has already ended
        // loading, while the other failures leave it running until the last request has failed.
        EXPECT_EQ(store->isLoading(), failure.statusCode() != 500) << failure.description().toStdString();
        // The error is held back while a request is still open, even when loading has ended.
        EXPECT_FALSE(store->hasError());
        backend.fail(2, statusError(502));
        scheduler.runUntilIdle();
        EXPECT_FALSE(store->isLoading()) << failure.description().toStdString();
        // The plan's first failure is what the screen shows, with its retry.
        ASSERT_TRUE(store->error().has_value());
        EXPECT_EQ(*store->error(), failure);
    }
}

TEST_F(JourneyPlanningTest, AFailureAfterAnAnswerIsNoError)
{
    planner();
    store->searchFilterChanged().send({T::drive, T::walk});
    // Road is at position 0 and walk at 1. The journey arrives before the failure, and with
    // something to show the failure is not raised as an error.
    backend.answer(1, answerOf({journey(T::walk, 600)}));
    backend.fail(0, statusError(404));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(store->hasError());
    EXPECT_EQ(store->journeyListItems().size(), 1);
}

TEST_F(JourneyPlanningTest, APlanThatAsksNothingEndsAtOnce)
{
    planner();
    store->searchFilterChanged().send({});
    // The scheduler is not run first: a plan without requests ends within the call itself.
    EXPECT_TRUE(backend.requests.isEmpty());
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(store->hasError());
    EXPECT_TRUE(store->hasNoJourneyFound());
}

TEST_F(JourneyPlanningTest, TheFastestCyclingFailureIsTheErrorAndTheOtherProfilesNeverStart)
{
    planner();
    store->searchFilterChanged().send({T::cycle, T::drive});
    backend.fail(backend.indexOf("bicycle"), platform::UrlError(platform::UrlError::NotConnectedToInternet));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isLoading());
    ASSERT_TRUE(store->hasError());
    // Just the road and fastest cycling requests were sent; with the other two profiles there
    // would be four.
    EXPECT_EQ(backend.requests.size(), 2);
    // A mode answer still lists its journeys.
    backend.answer(backend.indexOf("road"), answerOf({journey(T::drive, 600)}));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->journeyListItems().size(), 1);

    // Starting a plan clears the error.
    store->refresh();
    EXPECT_FALSE(store->hasError());
}

TEST_F(JourneyPlanningTest, AFailedSecondaryProfileKeepsWhatWasMerged)
{
    planner();
    store->searchFilterChanged().send({T::cycle});
    backend.answer(0, answerOf({cycleJourney(900)}));
    scheduler.runUntilIdle();
    // Positions 1 and 2 are the secondary profiles. The failure of one does not hold back the
    // other, so the rides of 900 and 1300 are both listed.
    backend.fail(1, statusError(500));
    backend.answer(2, answerOf({cycleJourney(1300, 3)}));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->hasError());
    EXPECT_EQ(store->journeyListItems().size(), 2);
}

} // namespace

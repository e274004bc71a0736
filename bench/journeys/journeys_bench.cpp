/*
 * Times a change of transport modes in the journey search store, from the new selection to the
 * finished list of rows. Each search is answered from memory with made-up journeys, some of them
 * repeated between answers so that merging has real work. The store is built and drained once
 * before timing; after that every iteration sends a selection, runs the virtual scheduler until
 * idle and reads the row count.
 */
#include "../no_analytics.h"
#include "cards/destination_search_store_factory.h"
#include "journeys/journey_search_store.h"
#include "model/destination_result.h"
#include "platform/console.h"
#include "platform/manual_clock.h"
#include "rx/just.h"
#include "rx/virtual_scheduler.h"

#include <benchmark/benchmark.h>

namespace {

using model::JourneyLegType;
using model::JourneyTransportType;

// A fixed offset of ten hours from UTC, so no daylight saving change can shift the journey times.
const QTimeZone kZone(10 * 3600);
// Both the clock's time and the base of all departures, which keeps runs repeatable whatever the
// real date.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 0), kZone);

// Builds one leg. Only legs on a public transport vehicle get a departure and stops; for walking,
// cycling and driving the route number is ignored, so callers pass 0. Routes 0 and 3 name
// disruption D-1, while 1 and 2 name none.
model::JourneyLeg leg(JourneyLegType type, int minutes, int route)
{
    model::JourneyLeg leg;
    leg.type = type;
    leg.durationSec = minutes * 60;
    if (type != JourneyLegType::walk && type != JourneyLegType::cycle && type != JourneyLegType::drive) {
        leg.departure = model::JourneyDeparture{
            QStringLiteral("R-") + QString::number(route),
            route % 3 == 0 ? QStringList{QStringLiteral("D-1")} : QStringList{}, QStringLiteral("Platform 2"),
            QStringLiteral("to City"), QStringLiteral("9:10am from Flinders St")};
        leg.steps = {model::JourneyLegSteps{QStringLiteral("Flinders St"), {}},
                     model::JourneyLegSteps{QStringLiteral("Richmond"), {}}};
    }
    return leg;
}

// One answer of 20 journeys of a mode; every answer shares its first five journeys with the others of
// the same kind, so that merging has duplicates to drop.
model::JourneyRoutes answer(const QString& transportTypes, model::SortType sortType)
{
    // A request that mixes bicycle with other modes is still a public transport answer, as only
    // the exact string "bicycle" makes a cycling one. This flag then turns the last leg from a
    // walk into a ride.
    const bool cycling = transportTypes.contains(QStringLiteral("bicycle"));
    const JourneyTransportType kind = transportTypes == u"walk"      ? JourneyTransportType::walk
                                      : transportTypes == u"road"    ? JourneyTransportType::drive
                                      : transportTypes == u"bicycle" ? JourneyTransportType::cycle
                                                                     : JourneyTransportType::publicTransport;
    // The ids R-0 to R-3 and D-1 match those that leg() writes into departures, so the references
    // in the journeys can be resolved.
    model::JourneyRoutes routes;
    for (int r = 0; r < 4; ++r)
        routes.routes.append(model::Route{QStringLiteral("R-") + QString::number(r), QString::number(86 + r),
                                          QStringLiteral("FFB531"), false});
    routes.disruptions.append(model::Disruption{QStringLiteral("D-1"), {}, {}, {}});
    // Sets answers apart by sort type and by the length of the mode string.
    const int salt = int(sortType) * 7 + int(transportTypes.size());
    for (int i = 0; i < 20; ++i) {
        model::Journey journey;
        journey.orderIndex = i;
        journey.transportType = kind;
        // The first five journeys ignore the salt and so recur in other answers of the kind. The
        // rest use a block of their own for each salt: with salt 4, journey 5 is variant 85, which
        // lasts 900 + 85 * 60 = 6,000 s and leaves 10,200 s after kNow, at 11:50.
        const int variant = i < 5 ? i : i + salt * 20;
        journey.durationSec = 900 + variant * 60;
        journey.departingTime = {kNow.addSecs(variant * 120), kZone};
        journey.arrivingTime = {journey.departingTime.date.addSecs(journey.durationSec), kZone};
        journey.distanceMeters = 4000 + variant * 10;
        // The train's route is i % 4, which stays within the four routes listed above. In the
        // other branch the single leg lasts 15 + variant minutes, equal to the journey's own
        // duration: 100 minutes for variant 85.
        if (kind == JourneyTransportType::publicTransport)
            journey.legs = {leg(JourneyLegType::walk, 4, 0), leg(JourneyLegType::train, 12, i % 4),
                            leg(cycling ? JourneyLegType::cycle : JourneyLegType::walk, 6, 0)};
        else
            journey.legs = {leg(kind == JourneyTransportType::cycle   ? JourneyLegType::cycle
                                : kind == JourneyTransportType::drive ? JourneyLegType::drive
                                                                      : JourneyLegType::walk,
                                15 + variant, 0)};
        routes.journeys.append(journey);
    }
    return routes;
}

// Answers from the modes and the sort type alone; places and times are ignored.
class AnsweringBackend final : public backend::JourneySearchDataSource {
public:
    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate&, const model::Coordinate&, const QString& transportTypes,
                         const std::optional<QDateTime>&, const std::optional<QDateTime>&,
                         model::SortType sortType) override
    {
        // Holds both inputs of answer(), so two different requests cannot share an entry. Each
        // answer is built on its first request and then reused, which keeps building it out of
        // later iterations.
        const auto key = transportTypes + QString::number(int(sortType));
        if (!m_answers.contains(key))
            m_answers.insert(key, answer(transportTypes, sortType));
        return rx::Just<model::JourneyRoutes, backend::BackendError>(m_answers.value(key));
    }

private:
    QHash<QString, model::JourneyRoutes> m_answers;
};

class NoPosition final : public backend::UserLocationDataSource {
public:
    rx::CurrentValueSubject<OptionalCoordinate> location;
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return false; }
};

// Makes no search store at all; the benchmark supplies both ends of the journey itself.
class NoSearch final : public cards::DestinationSearchStoreFactory {
public:
    std::shared_ptr<cards::DestinationSearchStore> makeStore(const std::optional<model::Coordinate>&) override
    {
        return nullptr;
    }
};

// One plan for public transport, cycling, walking and driving: five mode requests of 20 journeys and
// the three cycling profiles of 20, turned into result rows, labelled, merged and de-duplicated.
void BM_PlanMerge(benchmark::State& state)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ManualClock clock(kNow, kZone);
    platform::Console::Sink quiet = [](const QString&) {};
    // The earlier sink is kept and put back after the loop, so that silence does not outlast this
    // benchmark.
    const auto previous = platform::Console::setSink(quiet);
    AnsweringBackend backend;
    NoPosition position;
    NoSearch search;
    NoAnalytics analytics;
    const auto from = std::make_shared<model::DestinationResult>(
        QStringLiteral("from"), model::Geometry::point(-37.81, 144.96), QStringLiteral("From"), std::nullopt,
        std::nullopt);
    const auto to = std::make_shared<model::DestinationResult>(
        QStringLiteral("to"), model::Geometry::point(-37.85, 145.01), QStringLiteral("To"), std::nullopt,
        std::nullopt);
    journeys::JourneySearchStore store(from, to, std::nullopt, backend, position, search, analytics, clock);
    // Runs whatever the constructor queued, so that the first timed plan does not pay for it.
    scheduler.runUntilIdle();
    // The same four modes in two orders. Alternating them makes each selection differ from the one
    // before while the amount of work stays alike.
    const QList<QList<JourneyTransportType>> selections{
        {JourneyTransportType::publicTransport, JourneyTransportType::cycle, JourneyTransportType::walk,
         JourneyTransportType::drive},
        {JourneyTransportType::drive, JourneyTransportType::publicTransport, JourneyTransportType::cycle,
         JourneyTransportType::walk}};
    qsizetype shown = 0;
    int turn = 0;
    for (auto _ : state) {
        store.searchFilterChanged().send(selections[turn++ % 2]);
        // The rows are read only once the scheduler is idle, when the queued answers have been
        // handled.
        scheduler.runUntilIdle();
        shown = store.journeyListItems().size();
        benchmark::DoNotOptimize(shown);
    }
    platform::Console::setSink(previous);
    // An empty list would mean that no merging was measured. This checks the last plan only.
    if (shown == 0)
        state.SkipWithError("no journeys");
    state.counters["rows"] = double(shown);
    // Eight answers of 20 journeys make 160 items per plan. That counts journeys received, whereas
    // the "rows" counter shows what is left in the list.
    state.SetItemsProcessed(int64_t(state.iterations()) * 160);
}
BENCHMARK(BM_PlanMerge)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

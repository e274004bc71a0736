/*
 * Times the way from a departures answer to display rows: each iteration decodes the same JSON
 * text and passes the result to the store's static rows function. A virtual scheduler and a manual
 * clock stand in for the main loop and real time, so the run doesn't depend on when it happens.
 * Both the decoding and the rows are checked in each iteration, and a failure stops the run.
 */
#include "model/json_reader.h"
#include "model/scheduled_departures.h"
#include "platform/manual_clock.h"
#include "rx/virtual_scheduler.h"
#include "stops/scheduled_departures_store.h"

#include <benchmark/benchmark.h>

namespace {

// One departures answer of 20 departures over four routes: a few with disruptions, a few an hour or
// more away, a few already gone, so that every kind of countdown text is made.
const QByteArray& answer()
{
    static const QByteArray bytes = [] {
        QByteArray out = R"({"departures":[)";
        for (int i = 0; i < 20; ++i) {
            if (i)
                out += ',';
            const QByteArray n = QByteArray::number(i);
            // Multiplication and remainder go left to right before the sum, so the minute stays
            // within 30 to 58: departure 7 gets 30 + 28 = 58, departure 8 gets 30 + 2 = 32.
            const QByteArray minute = QByteArray::number(30 + i * 4 % 30).rightJustified(2, '0');
            // Departures 0 to 2 get 0, -70 and -140 seconds, 3 to 16 get 285 to 1520, and 17 to 19
            // get 8700 to 9300, which is over two hours.
            const int inSec = i < 3 ? -70 * i : (i > 16 ? 3600 + 300 * i : 95 * i);
            // 17:mm at +10:00 and 07:mm UTC are the same instant, so no departure is early or
            // late.
            out += R"({"routeId":"R-)" + QByteArray::number(i % 4) + R"(","runId":"run-)" + n +
                   R"(","runUri":"/runs/run-)" + n + R"(/timetable","disruptionIds":)" +
                   (i % 5 == 0 ? R"(["D-1","D-2"])" : "[]") + R"(,"departureId":"dep-)" + n +
                   R"(","departureArea":"Platform )" + QByteArray::number(i % 6 + 1) +
                   R"(","direction":"Bundoora RMIT","scheduledDepartureTime":"2023-04-05T17:)" + minute +
                   R"(:00+10:00","estimatedDepartureTime":"2023-04-05T07:)" + minute +
                   R"(:00Z","departingInSec":)" + QByteArray::number(inSec) + "}";
        }
        out += R"(],"routes":[)";
        for (int r = 0; r < 4; ++r) {
            if (r)
                out += ',';
            out += R"({"id":"R-)" + QByteArray::number(r) + R"(","name":")" + QByteArray::number(86 + r) +
                   R"(","color":"FFB531","nightService":false})";
        }
        out += R"(],"disruptions":[{"id":"D-1","title":"Delays","description":"Minor delays.",)"
               R"("url":"https://example.lumra.app/d/1"},{"id":"D-2","title":null,"description":"Lift out.",)"
               R"("url":null}]})";
        return out;
    }();
    return bytes;
}

void BM_DeparturesAnswerToRows(benchmark::State& state)
{
    rx::VirtualScheduler scheduler;
    // Declared after the scheduler it refers to, so it is destroyed first.
    rx::ScopedMainScheduler main(scheduler);
    const QTimeZone zone(10 * 3600);
    // 17:30 in the answer's own offset is the scheduled time of departure 0, the earliest.
    platform::ManualClock clock(QDateTime(QDate(2023, 4, 5), QTime(17, 30), zone), zone);
    const QByteArray& bytes = answer();
    for (auto _ : state) {
        auto decoded = model::decode<model::ScheduledDepartures>(bytes, zone);
        if (!decoded.ok()) {
            state.SkipWithError("decoding failed");
            break;
        }
        const auto rows = stops::ScheduledDeparturesStore::rows(*decoded, {}, clock.now(), clock);
        // The size is tested first, which keeps the index 19 in range.
        if (rows.size() != 20 || rows[19]->departingInTimeTitle().isEmpty()) {
            state.SkipWithError("rows missing");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 20);
}
BENCHMARK(BM_DeparturesAnswerToRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

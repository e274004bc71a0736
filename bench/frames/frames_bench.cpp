// Frame times of the assembled app while a finger pans the map back and forth above an open stop card,
// offscreen with the software scene graph against the sample backend on loopback, as the scenarios run
// it. Each iteration is one move of the finger; its time is what Qt Quick's render loop took for the
// frame the move asked for. The figures are reported beside their budgets and never fail the run: a busy
// machine makes them its own.
#include "../app_benchmarks.h"
#include "app_under_test.h"
#include "benchmark_steps.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "rendered_frames.h"
#include "scenario.h"

#include <QGuiApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// First measured quiet at 2 ms (median) and 4 to 7 ms (95th percentile) per frame: about twice those,
// and a 60 Hz display's frame for the 95th percentile.
constexpr double medianBudgetMs = 8;
constexpr double percentile95BudgetMs = 16;

constexpr int pans = 12;
constexpr int movesPerPan = 12;

// Made once, on the first call; gone before the application object.
std::unique_ptr<scenarios::AppUnderTest> theApp;
bool appTried = false;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The app of the main edition with a new guest's map and a stop's card open; null (with the reason on
// the console) when it cannot get there. One per process: the app's objects are process-wide.
scenarios::AppUnderTest* appWithAStopCardOpen()
{
    if (std::exchange(appTried, true))
        return theApp.get();
    auto started = std::make_unique<scenarios::AppUnderTest>(QStringLiteral("lumra"));
    if (!scenarios::startForBenchmark(*started, "frames", {}, scenarios::Positions::standingPhone))
        return nullptr;
    scenarios::Scenario s(QStringLiteral("bench-panning"), [&started] { return started->window(); });
    const QRectF openMap(40, 150, 310, 400);
    if (!scenarios::continueAsNewGuest(s) ||
        !s.tapAt("tap a stop", "a stop marker clear of the others in the open map",
                 [&] { return scenarios::DrawnMap(started->window()).stopMarkerWithin(openMap, 40); }) ||
        !s.see("the stop's card", "stop-card")) {
        scenarios::reportFailedSteps("frames", "no stop card to pan above", s);
        return nullptr;
    }
    theApp = std::move(started);
    return theApp.get();
}

void PanTheMapWithAStopCardOpen(benchmark::State& state)
{
    scenarios::AppUnderTest* app = appWithAStopCardOpen();
    if (!app) {
        bench::skipUnmeasured(state, "the app did not reach a stop's card");
        return;
    }
    QQuickWindow* window = app->window();
    scenarios::RenderedFrames frames;
    const QPoint from(195, 200);
    int move = 0;
    for (auto _ : state) {
        const int pan = move / movesPerPan;
        const int step = move % movesPerPan + 1;
        const int direction = pan % 2 ? 1 : -1;
        if (step == 1)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        // Each move waits for the frame it asks for, as a finger waits for the screen.
        const int before = frames.count();
        QTest::mouseMove(window, from + QPoint(direction * 10 * step, 0));
        const bool drawn = QTest::qWaitFor([&] { return frames.count() > before; }, 1000);
        state.SetIterationTime(drawn ? frames.milliseconds().constLast() / 1000 : 0);
        if (step == movesPerPan)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(direction * 10 * step, 0));
        ++move;
    }
    const QList<double> milliseconds = frames.milliseconds();
    if (milliseconds.size() < pans * movesPerPan / 2) {
        bench::skipUnmeasured(state, "the pans drew too few frames to tell");
        return;
    }
    const double middle = median(milliseconds);
    const double high = bench::percentile(milliseconds, 0.95);
    state.counters["frames"] = double(milliseconds.size());
    state.counters["median_ms"] = middle;
    state.counters["median_budget_ms"] = medianBudgetMs;
    state.counters["median_ratio"] = middle / medianBudgetMs;
    state.counters["p95_ms"] = high;
    state.counters["p95_budget_ms"] = percentile95BudgetMs;
    state.counters["p95_ratio"] = high / percentile95BudgetMs;
    std::printf("frame times panning the map with a stop card open: median %s ms (budget %s ms, ratio %s), "
                "95th percentile %s ms (budget %s ms, ratio %s), over %lld frames\n",
                qPrintable(QString::number(middle, 'f', 1)), qPrintable(QString::number(medianBudgetMs)),
                qPrintable(QString::number(middle / medianBudgetMs, 'f', 2)),
                qPrintable(QString::number(high, 'f', 1)), qPrintable(QString::number(percentile95BudgetMs)),
                qPrintable(QString::number(high / percentile95BudgetMs, 'f', 2)),
                static_cast<long long>(milliseconds.size()));
    std::fflush(stdout);
}
BENCHMARK(PanTheMapWithAStopCardOpen)->Iterations(pans * movesPerPan)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// As the scenarios run, in a home of its own: the app starts as a new user's.
int main(int argc, char** argv)
{
    return scenarios::runInScenarioProcess(argc, argv, {}, [&] {
        const int result = bench::runBenchmarks(argc, argv);
        theApp.reset();
        return result;
    });
}

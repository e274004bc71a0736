// Frames of the assembled app while a finger pans the map back and forth over a dense centre with
// parking on, and a wheel zooms it in and out there: the car parks and stretches of the first parking
// answer drawn throughout (the sample backend's --density D; the answers after it are held back, so
// that every frame draws the same features). Offscreen against the sample backend on loopback, as the
// scenarios run it, on the app's own drawing path: the window's map item paints the engine's frame.
// Each move's time runs from the input event to the end of the first frame whose scene was taken after
// it: what a finger waits for the screen to follow. pan_over_dense_centre.py sets the figures of a
// centre with 5,000 features beside those of one with 500. Figures never fail the run: a busy machine
// makes them its own.
#include "../app_benchmarks.h"
#include "app_under_test.h"
#include "benchmark_steps.h"
#include "density_option.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include "mapkit/map_item.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// A 60 Hz display's frame.
constexpr double percentile95GoalMs = 16;

constexpr int pans = 8;
constexpr int movesPerPan = 12;
constexpr int zooms = 4;
constexpr int wheelStepsPerZoom = 6;

double density = 1;

// The time from an input event to the end of the first frame whose scene was taken after the map
// changed for it (a frame may be drawn while the event is still handled).
class FrameAfterInput {
public:
    FrameAfterInput(QQuickWindow* window, mapkit::MapEngine& engine)
    {
        engine.observeFrame(&m_owner, [this] {
            if (m_sent)
                m_changed = true;
        });
        m_synced = QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                if (m_changed)
                    m_syncedAfter = true;
            },
            Qt::DirectConnection);
        m_swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                double none = 0;
                if (m_syncedAfter)
                    m_frameAt.compare_exchange_strong(none, bench::steadyMs());
            },
            Qt::DirectConnection);
    }
    ~FrameAfterInput()
    {
        QObject::disconnect(m_synced);
        QObject::disconnect(m_swapped);
    }

    // Sends the input and waits for its frame: its time, or none when no frame came.
    template <typename Send>
    std::optional<double> measure(Send&& send)
    {
        m_changed = false;
        m_syncedAfter = false;
        m_frameAt = 0;
        const double sentAt = bench::steadyMs();
        m_sent = true;
        send();
        const bool drawn = QTest::qWaitFor([this] { return m_frameAt != 0; }, 2000);
        m_sent = false;
        if (!drawn)
            return std::nullopt;
        return m_frameAt - sentAt;
    }

private:
    QObject m_owner;
    bool m_sent = false;
    // Read on the render thread where there is one.
    std::atomic<bool> m_changed = false;
    std::atomic<bool> m_syncedAfter = false;
    std::atomic<double> m_frameAt = 0;
    QMetaObject::Connection m_synced;
    QMetaObject::Connection m_swapped;
};

void wheel(QQuickWindow* window, QPointF at, int angle)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

void PanAndZoomOverADenseCentre(benchmark::State& state)
{
    scenarios::AppUnderTest app(QStringLiteral("lumra"));
    if (!scenarios::startForBenchmark(app, "dense pan",
                                      {QStringLiteral("--density"), QString::number(density)},
                                      scenarios::Positions::none)) {
        bench::skipUnmeasured(state, "the app did not start");
        return;
    }
    scenarios::Scenario s(QStringLiteral("bench-dense-pan"), [&app] { return app.window(); });
    QQuickWindow* window = app.window();
    const auto map = [window] { return scenarios::shownMap(window->contentItem()); };
    const bool shown =
        scenarios::continueAsNewGuest(s) && scenarios::showParking(s) &&
        s.waitUntil(
            "the parking answer", "its car parks and stretches in the map",
            [&] { return scenarios::parkingFeatures(map()) > 0; }, std::chrono::seconds(120)) &&
        // The answers after it come long after the run: every frame draws the first one's features.
        app.backend().injectFault({{QStringLiteral("path"), QStringLiteral("/api/parking/locations")},
                                   {QStringLiteral("delayMs"), 600000}}) &&
        s.waitUntil("the map at rest", "no camera move",
                    [&] { return map() && !map()->engine().isMoving(); });
    if (!shown) {
        scenarios::reportFailedSteps("dense pan", "no parking drawn to pan over", s);
        bench::skipUnmeasured(state, "no parking drawn");
        return;
    }
    const qsizetype features = scenarios::parkingFeatures(map());
    QList<double> panMs;
    QList<double> zoomMs;
    FrameAfterInput frames(window, map()->engine());
    const QPoint from(195, 260);
    bool failed = false;
    for (auto _ : state) {
        for (int pan = 0; pan < pans && !failed; ++pan) {
            const int direction = pan % 2 ? 1 : -1;
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            QPoint at = from;
            for (int step = 1; step <= movesPerPan && !failed; ++step) {
                at = from + QPoint(direction * 12 * step, direction * 4 * step);
                const auto ms = frames.measure([&] { QTest::mouseMove(window, at); });
                if (ms)
                    panMs.append(*ms);
                failed = !ms;
            }
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        }
        for (int zoom = 0; zoom < zooms && !failed; ++zoom) {
            const int angle = zoom % 2 ? -120 : 120;
            for (int step = 0; step < wheelStepsPerZoom && !failed; ++step) {
                const auto ms = frames.measure([&] { wheel(window, QPointF(from), angle); });
                if (ms)
                    zoomMs.append(*ms);
                failed = !ms;
            }
        }
    }
    if (failed || scenarios::parkingFeatures(map()) != features) {
        scenarios::reportFailedSteps(
            "dense pan", failed ? "a move drew no frame" : "the parking drawn changed on the way", s);
        bench::skipUnmeasured(state, "the moves did not draw");
        return;
    }
    QList<double> all = panMs + zoomMs;
    const double p95 = bench::percentile(all, 0.95);
    const double median = bench::percentile(all, 0.5);
    state.counters["features"] = double(features);
    state.counters["p95_ms"] = p95;
    state.counters["median_ms"] = median;
    state.counters["pan_p95_ms"] = bench::percentile(panMs, 0.95);
    state.counters["zoom_p95_ms"] = bench::percentile(zoomMs, 0.95);
    // The line pan_over_dense_centre.py reads.
    std::printf("frames panning and zooming over a dense centre at density %s: %lld features, median %s ms, "
                "95th percentile %s ms (goal %s ms, ratio %s; pans %s ms, zooms %s ms), over %lld frames\n",
                qPrintable(QString::number(density)), static_cast<long long>(features),
                qPrintable(QString::number(median, 'f', 1)), qPrintable(QString::number(p95, 'f', 1)),
                qPrintable(QString::number(percentile95GoalMs)),
                qPrintable(QString::number(p95 / percentile95GoalMs, 'f', 2)),
                qPrintable(QString::number(bench::percentile(panMs, 0.95), 'f', 1)),
                qPrintable(QString::number(bench::percentile(zoomMs, 0.95), 'f', 1)),
                static_cast<long long>(all.size()));
    std::fflush(stdout);
}
BENCHMARK(PanAndZoomOverADenseCentre)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// As the scenarios run, in a home of its own: the app starts as a new user's.
int main(int argc, char** argv)
{
    return scenarios::runInScenarioProcess(
        argc, argv, [&] { return bench::takeDensityOption(argc, argv, density, "dense pan"); },
        [&] { return bench::runBenchmarks(argc, argv); });
}

// The first parking answer of the assembled app beside the ones after it, in a centre as dense as a real
// one (the sample backend's --density 1: thousands of car parks and kerbside stretches in the view),
// offscreen against the sample backend on loopback, as the scenarios run it. An answer's time is what
// the main thread spends on the events it handles from the one that brings the answer's headers to its
// car parks and stretches in the map's sources, the frames drawn meanwhile aside: reading it, building
// its records and the map's layers. The first comes with the
// first tap on the parking chip; the others as a finger pans the map away and back. Views differ in what
// they hold: the answers are compared by their time per feature. Beside it, what a person sees: the time
// from each answer's arrival to the first frame drawn after its features are in the sources, which
// frame_after_answer.py sets beside the same at about a tenth of the features (--density=D). The
// figures are reported beside their goal and never fail the run: a busy machine makes them its own.
#include "../app_benchmarks.h"
#include "app/process_memory.h"
#include "app_under_test.h"
#include "benchmark_steps.h"
#include "density_option.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include "map/clustered_parking_layers.h"
#include "map/parking_layers.h"
#include "mapkit/geojson_source.h"
#include "mapkit/map_item.h"

#include <QGuiApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace {

// The first answer may take up to twice the time of the ones after it.
constexpr double firstToSteadyGoal = 2;
constexpr int answersAfter = 6;
constexpr int answerDelayMs = 1500;

// How dense the backend's centre is: 1 as a real centre, 0.1 a tenth of it (--density=D).
double density = 1;

// Page faults of the calling thread: the fresh memory it touched.
double threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

constexpr const char* parkingSources[] = {map::ClusteredParkingLayers::sourceIdentifier,
                                          map::ParkingLayers::onStreetSourceIdentifier};

// How often each parking source's data was set; -1 for a source not made yet.
using SourceChanges = std::array<qint64, std::size(parkingSources)>;
SourceChanges sourceChanges(mapkit::MapItem* map)
{
    SourceChanges changes{};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto* source = map ? map->engine().style().source(QLatin1String(parkingSources[i])) : nullptr;
        changes[i] = source ? qint64(source->dataChanges()) : -1;
    }
    return changes;
}

// Every source set again since `before`.
bool allSetSince(const SourceChanges& before, const SourceChanges& now)
{
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] < 0 || now[i] == before[i])
            return false;
    }
    return true;
}

// One parking answer as the main thread meets it.
struct Answer {
    double cpuMs = 0;
    qsizetype features = 0;
    double faults = 0;
    // From the event that brought its headers to the end of the first frame whose scene was taken from the
    // items after its features were in the sources.
    double frameMs = 0;
    // The answer's own number in the run, and when its headers came (steady clock, milliseconds).
    int number = 0;
    double arrivedAt = 0;

    double microsecondsEach() const { return features > 0 ? cpuMs * 1000 / double(features) : 0; }
};

// Watches every event the main thread delivers. An answer's events start with the one that brings the
// parking reply's headers and end with the one after which, the reply finished, the map's parking sources
// have all been set again: whatever the features the answer holds, as many as the last one's or none.
// On an X display it also marks the window, from the thread that takes the scene, as the first scene with
// the answer's features is taken: frames_on_x.py sees that frame reach the server from outside.
class WatchedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    void expectAnswer(QQuickWindow* window)
    {
        QObject::disconnect(m_synced);
        QObject::disconnect(m_swapped);
        // Its mark is taken before its frame may be, on the main thread while no frame is begun.
        m_mark = window ? markFor(*window, ++m_number) : Mark{};
        m_window = window;
        m_reply = nullptr;
        m_finished = false;
        m_started = false;
        m_answer.reset();
        m_featuresIn = false;
        m_syncedAfter = false;
        m_frameAt = 0;
        if (!window)
            return;
        // The scene is taken from the items while the main thread waits, on the render thread where there
        // is one: a frame begun before the features were in shows none of them.
        m_synced = QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                if (m_featuresIn && !m_syncedAfter.exchange(true))
                    mark();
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
    // The answer, once the frame that shows it is drawn.
    std::optional<Answer> answer() const
    {
        const double frameAt = m_frameAt;
        if (!m_answer || frameAt == 0)
            return std::nullopt;
        Answer shown = *m_answer;
        shown.number = m_number;
        shown.arrivedAt = m_arrivedAt;
        shown.frameMs = frameAt - m_arrivedAt;
        return shown;
    }

    // How far the answer came, in words.
    const char* reached() const
    {
        if (!m_started)
            return "no parking reply came";
        if (!m_finished)
            return "its reply came but never finished";
        if (!m_featuresIn)
            return "its reply finished but the map's parking sources were not all set again";
        if (!m_syncedAfter)
            return "its features are in the map but no scene was taken after";
        return "a scene was taken with its features but its frame was never drawn";
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!m_window || m_answer)
            return QGuiApplication::notify(receiver, event);
        // Only what the events the loop hands out take, each counted once: the frames drawn meanwhile,
        // which any change of the map asks for, are the window's and not counted.
        const bool outermost = m_depth++ == 0;
        const bool counted = outermost && !qobject_cast<QWindow*>(receiver);
        const double arrivedAt = bench::steadyMs();
        // From the event that brings the reply's headers on: the request's own start and the backend's
        // writing of it are not the app's.
        QNetworkReply* reply = m_reply;
        if (!m_started) {
            reply = qobject_cast<QNetworkReply*>(receiver);
            if (!reply || reply->url().path() != QLatin1String("/api/parking/locations"))
                reply = nullptr;
        }
        // The sources as they stood before an event that may finish the reply: what it and the events
        // after it set is the answer's.
        const bool mayFinish = !m_finished && (m_started || reply);
        const SourceChanges changesBefore =
            mayFinish ? sourceChanges(scenarios::shownMap(m_window->contentItem())) : SourceChanges{};
        const double cpuBefore = threadCpuMs();
        const double faultsBefore = threadFaults();
        const QPointer<QNetworkReply> watchedReply(reply);
        const bool result = QGuiApplication::notify(receiver, event);
        --m_depth;
        if (!m_started && watchedReply &&
            watchedReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            m_started = true;
            m_reply = watchedReply;
            m_arrivedAt = arrivedAt;
            m_spent = {};
        }
        if (m_started && counted) {
            m_spent.cpuMs += threadCpuMs() - cpuBefore;
            m_spent.faults += threadFaults() - faultsBefore;
        }
        // A reply that is deleted once finished is finished.
        if (mayFinish && m_started && (!m_reply || m_reply->isFinished())) {
            m_finished = true;
            m_changesAtFinish = changesBefore;
        }
        if (m_finished && outermost) {
            mapkit::MapItem* map = scenarios::shownMap(m_window->contentItem());
            if (allSetSince(m_changesAtFinish, sourceChanges(map))) {
                m_answer = Answer{m_spent.cpuMs, scenarios::parkingFeatures(map), m_spent.faults};
                m_featuresIn = true;
            }
        }
        return result;
    }

private:
    // The window's property named for one answer, which frames_on_x.py watches for.
    struct Mark {
        xcb_connection_t* connection = nullptr;
        xcb_window_t window = 0;
        xcb_atom_t atom = 0;
        quint32 number = 0;
    };

    static Mark markFor(QQuickWindow& window, int number)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return {};
        const QByteArray name = "_LUMRA_ANSWER_" + QByteArray::number(number);
        xcb_connection_t* connection = x11->connection();
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (!reply)
            return {};
        const Mark mark{connection, xcb_window_t(window.winId()), reply->atom, quint32(number)};
        std::free(reply);
        return mark;
    }

    // Goes down the connection the frame's image then takes, so the server handles it first.
    void mark() const
    {
        if (!m_mark.connection)
            return;
        xcb_change_property(m_mark.connection, XCB_PROP_MODE_REPLACE, m_mark.window, m_mark.atom,
                            XCB_ATOM_CARDINAL, 32, 1, &m_mark.number);
        xcb_flush(m_mark.connection);
    }

    QQuickWindow* m_window = nullptr;
    int m_number = 0;
    Mark m_mark;
    QPointer<QNetworkReply> m_reply;
    bool m_started = false;
    bool m_finished = false;
    SourceChanges m_changesAtFinish{};
    int m_depth = 0;
    Answer m_spent; // the thread's time and faults in the answer's events so far
    std::optional<Answer> m_answer;
    double m_arrivedAt = 0;
    // Written on the render thread where there is one.
    std::atomic<bool> m_featuresIn = false;
    std::atomic<bool> m_syncedAfter = false;
    std::atomic<double> m_frameAt = 0;
    QMetaObject::Connection m_synced;
    QMetaObject::Connection m_swapped;
};

WatchedApplication* watched()
{
    return static_cast<WatchedApplication*>(QCoreApplication::instance());
}

// Waits for the answer that what `ask` does asks for; none once a step fails. The answer is known by its
// own events, its reply and its frame, whatever else still moves on the screen or calls on the app (a
// screen reader walking its tree): the next step waits for a settled screen itself.
std::optional<Answer> parkingAnswer(QQuickWindow* window, const std::function<bool()>& ask)
{
    watched()->expectAnswer(window);
    if (!ask())
        return std::nullopt;
    if (!QTest::qWaitFor([] { return watched()->answer().has_value(); }, 120000)) {
        std::fprintf(stderr, "dense city: no frame after a parking answer within 120 s: %s\n",
                     watched()->reached());
        return std::nullopt;
    }
    return watched()->answer();
}

void FirstParkingAnswerInADenseCentre(benchmark::State& state)
{
    scenarios::AppUnderTest app(QStringLiteral("lumra"));
    // No position: the answers are of the views the map shows, the first around the centre.
    if (!scenarios::startForBenchmark(app, "dense city",
                                      {QStringLiteral("--density"), QString::number(density)},
                                      scenarios::Positions::none)) {
        bench::skipUnmeasured(state, "the app did not start");
        return;
    }
    // As the app's main keeps its memory.
    const app::ProcessMemory memory(app.window());
    // Each answer comes a while after its request, once the map has settled from the tap or the pan that
    // asked for it: what the main thread then does is the answer's alone.
    if (!app.backend().injectFault({{QStringLiteral("path"), QStringLiteral("/api/parking/locations")},
                                    {QStringLiteral("delayMs"), answerDelayMs}})) {
        std::fprintf(stderr, "dense city: %s\n", app.backend().error().toUtf8().constData());
        bench::skipUnmeasured(state, "the backend took no delay");
        return;
    }
    scenarios::Scenario s(QStringLiteral("bench-dense-city-parking"), [&app] { return app.window(); });
    std::optional<Answer> first;
    QList<Answer> after;
    for (auto _ : state) {
        if (!scenarios::continueAsNewGuest(s))
            break;
        first = parkingAnswer(app.window(), [&s] { return scenarios::showParking(s); });
        // Away to the west and back: each answer is of another view than the one before.
        for (int pan = 0; first && pan < answersAfter; ++pan) {
            const bool back = pan % 2 == 1;
            const auto answer = parkingAnswer(app.window(), [&s, back] {
                return s.drag(back ? "pan back" : "pan away", "map-slot-map", QPointF(back ? -150 : 150, 0));
            });
            if (!answer)
                break;
            after.append(*answer);
        }
    }
    watched()->expectAnswer(nullptr);
    if (!first || after.size() < answersAfter) {
        scenarios::reportFailedSteps("dense city", "the answers did not come", s);
        bench::skipUnmeasured(state, "the parking answers did not come");
        return;
    }
    for (qsizetype i = -1; i < after.size(); ++i) {
        const Answer& answer = i < 0 ? *first : after[i];
        // The lines frame_after_answer.py sets beside frames_on_x.py's.
        std::printf("answer %d (%s, %lld features): arrived at %s ms\n", answer.number,
                    i < 0 ? "the first" : "after it", static_cast<long long>(answer.features),
                    qPrintable(QString::number(answer.arrivedAt, 'f', 1)));
        std::printf(
            "%s: %lld car parks and stretches, %s ms on the main thread (%s us each), %s page faults, "
            "its frame %s ms after its arrival\n",
            i < 0 ? "the first answer" : "an answer after it", static_cast<long long>(answer.features),
            qPrintable(QString::number(answer.cpuMs, 'f', 1)),
            qPrintable(QString::number(answer.microsecondsEach(), 'f', 2)),
            qPrintable(QString::number(answer.faults, 'f', 0)),
            qPrintable(QString::number(answer.frameMs, 'f', 1)));
    }
    // The views differ a little in what they hold: each answer is taken by its time per feature.
    QList<double> each;
    for (const Answer& answer : after)
        each.append(answer.microsecondsEach());
    std::sort(each.begin(), each.end());
    const double steadyEach = each[each.size() / 2];
    QList<double> frames;
    QList<qsizetype> features;
    for (const Answer& answer : after) {
        frames.append(answer.frameMs);
        features.append(answer.features);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(features.begin(), features.end());
    const double steadyFrameMs = frames[frames.size() / 2];
    const double ratio = first->microsecondsEach() / steadyEach;
    state.counters["features"] = double(first->features);
    state.counters["first_ms"] = first->cpuMs;
    state.counters["first_us_each"] = first->microsecondsEach();
    state.counters["steady_us_each"] = steadyEach;
    state.counters["ratio"] = ratio;
    state.counters["first_faults"] = first->faults;
    state.counters["first_frame_ms"] = first->frameMs;
    state.counters["steady_frame_ms"] = steadyFrameMs;
    std::printf("first parking answer in a dense centre: %s ms on the main thread for %lld car parks and "
                "stretches (%s us each), the ones after it %s us each, ratio %s, goal under %s\n",
                qPrintable(QString::number(first->cpuMs, 'f', 0)), static_cast<long long>(first->features),
                qPrintable(QString::number(first->microsecondsEach(), 'f', 2)),
                qPrintable(QString::number(steadyEach, 'f', 2)), qPrintable(QString::number(ratio, 'f', 2)),
                qPrintable(QString::number(firstToSteadyGoal)));
    // The line frame_after_answer.py reads.
    std::printf(
        "frame after a parking answer at density %s: the first %s ms after its arrival (%lld features), "
        "the ones after it %s ms (medians: %lld features)\n",
        qPrintable(QString::number(density)), qPrintable(QString::number(first->frameMs, 'f', 1)),
        static_cast<long long>(first->features), qPrintable(QString::number(steadyFrameMs, 'f', 1)),
        static_cast<long long>(features[features.size() / 2]));
    std::fflush(stdout);
}
BENCHMARK(FirstParkingAnswerInADenseCentre)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// As the scenarios run, in a home of its own: the app starts as a new user's.
int main(int argc, char** argv)
{
    return scenarios::runInScenarioProcess<WatchedApplication>(
        argc, argv,
        [&] {
            // As the app's main does, before any thread.
            app::ProcessMemory::limitThreadHeaps();
            // Our own option, before the benchmark library reads the rest.
            return bench::takeDensityOption(argc, argv, density, "dense city");
        },
        [&] { return bench::runBenchmarks(argc, argv); });
}

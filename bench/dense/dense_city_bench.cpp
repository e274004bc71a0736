// The first parking answer of the assembled app beside the ones after it, in a centre as dense as a real
// one (the sample backend's --density 1: thousands of car parks and kerbside stretches in the view),
// offscreen against the sample backend on loopback, as the scenarios run it. An answer's time is what
// the main thread spends from the event that brings the answer's headers to its car parks and stretches
// in the map's sources: reading it, building its records and the map's layers. The first comes with the
// first tap on the parking chip; the others as a finger pans the map away and back, those of the first
// view counted. The figures are reported beside their goal and never fail the run: a busy machine makes
// them its own.
#include "app_under_test.h"
#include "first_steps.h"
#include "scenario.h"
#include "scenario_process.h"

#include "map/clustered_parking_layers.h"
#include "map/parking_layers.h"
#include "mapkit/geojson_source.h"
#include "mapkit/map_item.h"

#include <QGuiApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

// The first answer may take up to twice the time of the ones after it.
constexpr double firstToSteadyGoal = 2;
constexpr int steadyAnswers = 6;

bool setUpFailed = false;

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

mapkit::MapItem* shownMap(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (auto* map = qobject_cast<mapkit::MapItem*>(item); map && map->width() > 0 && map->height() > 0)
        return map;
    for (QQuickItem* child : item->childItems()) {
        if (auto* map = shownMap(child))
            return map;
    }
    return nullptr;
}

// The car parks and stretches in the map's sources; none while either source is missing or empty.
qsizetype parkingFeatures(mapkit::MapItem* map)
{
    qsizetype count = 0;
    for (const char* id :
         {map::ClusteredParkingLayers::sourceIdentifier, map::ParkingLayers::onStreetSourceIdentifier}) {
        const auto* source = map ? map->engine().style().source(QLatin1String(id)) : nullptr;
        if (!source || source->features().empty())
            return 0;
        count += qsizetype(source->features().size());
    }
    return count;
}

// One parking answer as the main thread meets it.
struct Answer {
    double cpuMs = 0;
    double wallMs = 0;
    qsizetype features = 0;
    double faults = 0;
};

// Watches every event the main thread delivers: an answer starts with the first event for the parking
// reply and ends once the map's parking sources hold another number of features than they held then:
// consecutive answers are of views that hold different numbers.
class WatchedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    void expectAnswer(QQuickWindow* window)
    {
        m_window = window;
        m_started = false;
        m_answer.reset();
    }
    const std::optional<Answer>& answer() const { return m_answer; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!m_window || m_answer)
            return QGuiApplication::notify(receiver, event);
        // From the event that brings the reply's headers on: the request's own start and the backend's
        // writing of it are not the app's.
        QPointer<QNetworkReply> reply;
        double eventCpu = 0;
        double eventFaults = 0;
        std::chrono::steady_clock::time_point eventWall;
        if (!m_started) {
            reply = qobject_cast<QNetworkReply*>(receiver);
            if (reply && reply->url().path() == QLatin1String("/api/parking/locations")) {
                m_beforeEvent = parkingFeatures(shownMap(m_window->contentItem()));
                eventCpu = threadCpuMs();
                eventFaults = threadFaults();
                eventWall = std::chrono::steady_clock::now();
            } else {
                reply = nullptr;
            }
        }
        const bool result = QGuiApplication::notify(receiver, event);
        if (reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            m_started = true;
            m_startCpu = eventCpu;
            m_startFaults = eventFaults;
            m_startWall = eventWall;
            m_before = m_beforeEvent;
        }
        if (m_started && !m_answer) {
            const qsizetype now = parkingFeatures(shownMap(m_window->contentItem()));
            if (now > 0 && now != m_before) {
                m_answer = Answer{
                    threadCpuMs() - m_startCpu,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_startWall)
                        .count(),
                    now};
            }
        }
        return result;
    }

private:
    QQuickWindow* m_window = nullptr;
    bool m_started = false;
    double m_startCpu = 0;
    double m_startFaults = 0;
    std::chrono::steady_clock::time_point m_startWall;
    std::optional<Answer> m_answer;
    qsizetype m_beforeEvent = 0;
    qsizetype m_before = 0;
};

WatchedApplication* watched()
{
    return static_cast<WatchedApplication*>(QCoreApplication::instance());
}

// Waits for the answer that what `ask` does asks for; none once a step fails.
std::optional<Answer> parkingAnswer(scenarios::Scenario& s, QQuickWindow* window,
                                    const std::function<bool()>& ask)
{
    watched()->expectAnswer(window);
    if (!ask() || !s.waitUntil(
                      "the parking answer", "the car parks and stretches in the map's sources",
                      [] { return watched()->answer().has_value(); }, std::chrono::seconds(120)))
        return std::nullopt;
    return watched()->answer();
}

void FirstParkingAnswerInADenseCentre(benchmark::State& state)
{
    scenarios::AppUnderTest app(QStringLiteral("lumra"));
    // No position: the answers are of the views the map shows, the first around the centre.
    app.feedPositionsLive();
    if (!app.startBackend({QStringLiteral("--density"), QStringLiteral("1")}) ||
        !app.startApp(app.backend().apiBase(), app.backend().identityBase())) {
        std::fprintf(stderr, "dense city: the app did not start: %s\n", app.error().toUtf8().constData());
        setUpFailed = true;
        state.SkipWithError("the app did not start");
        return;
    }
    scenarios::Scenario s(QStringLiteral("bench-dense-city-parking"), [&app] { return app.window(); });
    std::optional<Answer> first;
    QList<Answer> steady;
    for (auto _ : state) {
        if (!scenarios::continueAsNewGuest(s) || !s.swipe("to the last chips", "filter-chip-cycling", -200))
            break;
        first = parkingAnswer(s, app.window(), [&s] {
            return s.tap("parking", "filter-chip-parking") && s.tap("the legend read", "legend-close-button");
        });
        // Away to the west and back, each far enough for a new answer.
        for (int pan = 0; first && pan < 2 * steadyAnswers; ++pan) {
            const bool back = pan % 2 == 1;
            const auto answer = parkingAnswer(s, app.window(), [&s, back] {
                return s.drag(back ? "pan back" : "pan away", "map-slot-map", QPointF(back ? -250 : 250, 0));
            });
            if (!answer)
                break;
            if (back)
                steady.append(*answer);
        }
    }
    watched()->expectAnswer(nullptr);
    if (!first || steady.size() < steadyAnswers) {
        std::fprintf(stderr, "dense city: the answers did not come; the steps are in %s\n",
                     s.folder().toUtf8().constData());
        setUpFailed = true;
        state.SkipWithError("the parking answers did not come");
        return;
    }
    const auto median = [&steady](auto field) {
        QList<double> values;
        for (const Answer& answer : steady)
            values.append(answer.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    for (qsizetype i = -1; i < steady.size(); ++i) {
        const Answer& answer = i < 0 ? *first : steady[i];
        std::printf("%s: %lld features, %s ms on the main thread (%s ms by the clock), %s page faults\n",
                    i < 0 ? "the first answer" : "an answer after it",
                    static_cast<long long>(answer.features),
                    qPrintable(QString::number(answer.cpuMs, 'f', 1)),
                    qPrintable(QString::number(answer.wallMs, 'f', 1)),
                    qPrintable(QString::number(answer.faults, 'f', 0)));
    }
    const double steadyMs = median(&Answer::cpuMs);
    const double ratio = first->cpuMs / steadyMs;
    state.counters["features"] = double(first->features);
    state.counters["first_ms"] = first->cpuMs;
    state.counters["steady_ms"] = steadyMs;
    state.counters["ratio"] = ratio;
    state.counters["first_wall_ms"] = first->wallMs;
    state.counters["steady_wall_ms"] = median(&Answer::wallMs);
    state.counters["first_faults"] = first->faults;
    state.counters["steady_faults"] = median(&Answer::faults);
    std::printf("first parking answer in a dense centre (%lld car parks and stretches): %s ms on the main "
                "thread (%s ms by the clock), the next ones %s ms (%s ms), ratio %s, goal under %s\n",
                static_cast<long long>(first->features), qPrintable(QString::number(first->cpuMs, 'f', 0)),
                qPrintable(QString::number(first->wallMs, 'f', 0)),
                qPrintable(QString::number(steadyMs, 'f', 0)),
                qPrintable(QString::number(median(&Answer::wallMs), 'f', 0)),
                qPrintable(QString::number(ratio, 'f', 2)), qPrintable(QString::number(firstToSteadyGoal)));
    std::fflush(stdout);
}
BENCHMARK(FirstParkingAnswerInADenseCentre)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// As the scenarios run, in a home of its own: the app starts as a new user's.
int main(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> ownHome;
    if (!scenarios::prepareScenarioProcess(ownHome))
        return 2;
    WatchedApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A figure over its goal is reported, not failed; only a run that measured nothing fails.
    return setUpFailed ? 1 : 0;
}

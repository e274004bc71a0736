// The memory the assembled app holds as a person uses it, offscreen against the sample backend on loopback,
// as the scenarios run it. One walk per process (the app starts once per process), chosen by its argument:
//   dense  the settled map, then the parking of a centre as dense as a real one (the sample backend's
//          --density 1) while it is shown, and again after 30 s in which nothing is asked;
//   cards  the settled map, then the first stop's card, then thirteen more stops' cards (each read and
//          closed), 10 s after the last.
// Prints one line per figure, "resident <what>: <MB> MB", with where the memory is. resident_memory.py
// runs both walks and sets the figures side by side.
#include "app/process_memory.h"
#include "app_under_test.h"
#include "benchmark_steps.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include <malloc.h>

namespace {

using namespace std::chrono_literals;

// As long as the start-up script waits before it reads the settled map.
constexpr auto settleTime = 30s;
constexpr auto quietTime = 30s;
constexpr int cards = 14;

// A field of /proc/self/status in MB.
double statusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

void report(const char* what)
{
    // What the heaps hold in use beside what they keep of the system's (mallinfo2 walks every arena).
    const struct mallinfo2 heaps = mallinfo2();
    const double inUse = double(heaps.uordblks + heaps.hblkhd) / (1024 * 1024);
    const double kept = double(heaps.arena + heaps.hblkhd) / (1024 * 1024);
    std::printf("resident %s: %.1f MB (anonymous %.1f MB, files %.1f MB; the heaps hold %.1f MB in use of "
                "%.1f MB taken)\n",
                what, statusMb("VmRSS"), statusMb("RssAnon"), statusMb("RssFile"), inUse, kept);
    std::fflush(stdout);
}

// Lets the loop run for a while, as a person looks at the screen.
void idle(std::chrono::milliseconds time)
{
    QTest::qWait(int(time.count()));
}

bool denseWalk(scenarios::AppUnderTest& app, scenarios::Scenario& s)
{
    const auto parkingFeatures = [&] {
        return scenarios::parkingFeatures(scenarios::shownMap(app.window()->contentItem()));
    };
    if (!scenarios::showParking(s) ||
        !s.waitUntil(
            "the dense parking", "thousands of car parks and stretches in the map",
            [&] { return parkingFeatures() > 1000; }, 120s))
        return false;
    // Its frames drawn and the answer's memory seen to, as a person takes the screen in.
    idle(3s);
    std::printf("car parks and stretches shown: %lld\n", static_cast<long long>(parkingFeatures()));
    report("while the dense area is shown");
    idle(quietTime);
    report("after 30 s of quiet");
    return true;
}

// The stops around the map's centre, by the backend's ids.
QSet<QString> stopsAround(scenarios::SampleBackendProcess& backend)
{
    const auto answer = backend.apiGet(QStringLiteral(
        "/points-of-interest?type=public_transport&location=-37.81330,144.95951&radius=3000&zoom=14"));
    QSet<QString> ids;
    for (const QJsonValue& feature :
         QJsonDocument::fromJson(answer.value_or(QByteArray())).object().value(u"features").toArray())
        ids.insert(feature.toObject().value(u"properties").toObject().value(u"id").toString());
    return ids;
}

// Fourteen stops' cards, each of another stop: its marker tapped, the card read and closed.
bool cardsWalk(scenarios::AppUnderTest& app, scenarios::Scenario& s)
{
    const QSet<QString> all = stopsAround(app.backend());
    QSet<QString> untapped = all;
    const QRectF openMap(40, 150, 310, 400);
    for (int card = 1; card <= cards; ++card) {
        QString tapped;
        const auto marker = [&]() -> std::optional<QPointF> {
            const scenarios::DrawnMap map(app.window());
            for (const QString& id : std::as_const(untapped)) {
                if (const auto point = map.stopMarkerWithin(openMap, 40, {id})) {
                    tapped = id;
                    return point;
                }
            }
            return std::nullopt;
        };
        const QString step = QStringLiteral("stop card %1").arg(card);
        // Once the view's stops have all been tapped, the map is moved back and forth to others, and
        // stops tapped before may come again.
        for (int pan = 0; pan < 4 && !marker(); ++pan) {
            if (pan == 2)
                untapped = all;
            if (!s.drag(step + QStringLiteral(" pan"), "map-slot-map", QPointF(pan % 2 ? 180 : -180, 0)))
                return false;
            (void)QTest::qWaitFor([&] { return marker().has_value(); }, 3000);
        }
        if (!s.tapAt(step, "the marker of a stop not tapped yet, clear of the others", marker) ||
            !s.see(step, "stop-card"))
            return false;
        untapped.remove(tapped);
        // Its departures in, as a person reads them.
        idle(3s);
        if (card == 1)
            report("after the first card");
        // Closed, so that the next tap finds the map and not the card.
        if (!s.tap(step + QStringLiteral(" closed"), "card-close-button") ||
            !s.waitUntil(step + QStringLiteral(" gone"), "no stop card", [&] {
                const QQuickItem* open = s.item(QStringLiteral("stop-card"));
                return !open || !open->isVisible();
            }))
            return false;
    }
    // The phone put down a while, as after the dense area.
    idle(10s);
    report("after fourteen cards");
    return true;
}

// The walk named, in a process set up for it: the program's exit code.
int walkAndReport(const QByteArray& walk)
{
    scenarios::AppUnderTest app(QStringLiteral("lumra"));
    // No position: the map shows the centre.
    const QStringList backendOptions =
        walk == "dense" ? QStringList{QStringLiteral("--density"), QStringLiteral("1")} : QStringList{};
    if (!scenarios::startForBenchmark(app, "memory", backendOptions, scenarios::Positions::none))
        return 1;
    // As the app's main keeps its memory.
    const app::ProcessMemory memory(app.window());
    scenarios::Scenario s(QStringLiteral("bench-memory-") + QString::fromLatin1(walk),
                          [&app] { return app.window(); });
    if (!scenarios::continueAsNewGuest(s))
        return 1;
    idle(settleTime);
    report("settled");
    const bool walked = walk == "dense" ? denseWalk(app, s) : cardsWalk(app, s);
    if (!walked) {
        scenarios::reportFailedSteps("memory", "the walk did not finish", s);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray walk = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (walk != "dense" && walk != "cards") {
        std::fprintf(stderr, "usage: lumra_bench_memory dense|cards\n");
        return 2;
    }
    return scenarios::runInScenarioProcess(
        argc, argv,
        [] {
            // As the app's main does, before any thread.
            app::ProcessMemory::limitThreadHeaps();
            return true;
        },
        [&] { return walkAndReport(walk); });
}

#include "app_under_test.h"
#include "cold_start.h"
#include "drawn_map.h"
#include "figures.h"
#include "first_steps.h"
#include "rendered_frames.h"
#include "sample_backend_process.h"
#include "scenario.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// Cold starts, each a new process sharing this one's home, to the first frame that draws the main
// screen: the median of a few, reported under the name (its budget is bench/startup/cold_start.py's).
void reportColdStarts(const SampleBackendProcess& backend, const QString& scenario, const QString& name)
{
    constexpr int runs = 9;
    QList<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        QString error;
        const auto drawnAfter = ColdStart::measure(backend.apiBase(), backend.identityBase(), &error);
        ASSERT_TRUE(drawnAfter) << "run " << run + 1 << ": " << error.toStdString();
        milliseconds.append(*drawnAfter);
    }
    QStringList each;
    for (double ms : milliseconds)
        each.append(QString::number(ms, 'f', 0));
    Figures::report(scenario, "cold_start_ms", name,
                    QString::number(Figures::median(milliseconds), 'f', 0) +
                        QStringLiteral(" ms, the median of ") + each.join(QStringLiteral(", ")));
}

// A returning guest of the main edition.
TEST(Figures, ColdStartToTheMainScreensFirstFrame)
{
    SampleBackendProcess backend;
    ASSERT_TRUE(backend.start(QStringLiteral("lumra"))) << backend.error().toStdString();
    ASSERT_TRUE(backend.setClock(AppUnderTest::startInstant())) << backend.error().toStdString();
    ColdStart::prepareReturningGuest();
    reportColdStarts(backend, QStringLiteral("cold-start"),
                     QStringLiteral("cold start to the main screen's first frame"));
}

// A user of the main edition who signed in before: the same first frame, with the account restored.
TEST(Figures, ColdStartOfASignedInUser)
{
    SampleBackendProcess backend;
    ASSERT_TRUE(backend.start(QStringLiteral("lumra"))) << backend.error().toStdString();
    ASSERT_TRUE(backend.setClock(AppUnderTest::startInstant())) << backend.error().toStdString();
    {
        // Signed in once, and gone: what it stored is saved as it goes.
        AppUnderTest app(QStringLiteral("lumra"));
        ASSERT_TRUE(app.startApp(backend.apiBase(), backend.identityBase())) << app.error().toStdString();
        Scenario s(QStringLiteral("signed-in-cold-start"), [&app] { return app.window(); });
        ASSERT_TRUE(signInAsNewUser(s, backend, QStringLiteral("0412 345 678")));
        ASSERT_TRUE(s.waitUntil("the map", "the main screen's map with the sign-in gone", [&] {
            const QQuickItem* signIn = s.item(QStringLiteral("sign-in-view"));
            return DrawnMap(app.window()).isShown() && (!signIn || !signIn->isVisible());
        }));
    }
    reportColdStarts(backend, QStringLiteral("signed-in-cold-start"),
                     QStringLiteral("cold start of a signed-in user to the main screen's first frame"));
}

// The frames drawn while a finger pans the map back and forth above an open stop card, by Qt Quick's own
// timing (offscreen, the software scene graph): the median and the 95th percentile, reported (their
// budgets are bench/frames').
TEST(Figures, FrameTimesPanningTheMapWithAStopCardOpen)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("panning"), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsNewGuest(s));
    const QRectF openMap(40, 150, 310, 400);
    ASSERT_TRUE(s.tapAt("tap a stop", "a stop marker clear of the others in the open map",
                        [&] { return DrawnMap(app.window()).stopMarkerWithin(openMap, 40); }));
    ASSERT_TRUE(s.see("the stop's card", "stop-card"));

    // Each move waits for the frame it asks for, as a finger waits for the screen.
    RenderedFrames frames;
    constexpr int pans = 12;
    constexpr int moves = 12;
    const QPoint from(195, 200);
    for (int pan = 0; pan < pans; ++pan) {
        const int direction = pan % 2 ? 1 : -1;
        QTest::mousePress(app.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int move = 1; move <= moves; ++move) {
            const int before = frames.count();
            QTest::mouseMove(app.window(), from + QPoint(direction * 10 * move, 0));
            (void)QTest::qWaitFor([&] { return frames.count() > before; }, 1000);
        }
        QTest::mouseRelease(app.window(), Qt::LeftButton, Qt::NoModifier,
                            from + QPoint(direction * 10 * moves, 0));
    }
    const QList<double> milliseconds = frames.milliseconds();
    ASSERT_GE(milliseconds.size(), pans * moves / 2) << "the pans drew too few frames to tell";
    ASSERT_TRUE(s.see("the stop's card still", "stop-card"));
    Figures::report(QStringLiteral("panning"), "frame_ms",
                    QStringLiteral("frame times panning the map with a stop card open"),
                    QStringLiteral("median ") + QString::number(Figures::median(milliseconds), 'f', 0) +
                        QStringLiteral(" ms, 95th percentile ") +
                        QString::number(Figures::percentile(milliseconds, 0.95), 'f', 0) +
                        QStringLiteral(" ms, over ") + QString::number(milliseconds.size()) +
                        QStringLiteral(" frames"));
}

} // namespace
} // namespace scenarios

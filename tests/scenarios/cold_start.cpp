/*
 * Times a cold start across two processes. The parent launches this same executable with the
 * backend's addresses in an environment variable, then reads its output until an agreed line
 * appears. The child starts the app and prints that line at the first swapped frame in which the
 * map is shown. prepareReturningGuest has to run before the child starts, because the child reads
 * the stored defaults.
 */
#include "cold_start.h"

#include "app_under_test.h"
#include "drawn_map.h"

#include "backend/user_store.h"
#include "platform/settings_user_defaults.h"
#include "platform/system_clock.h"
#include "shell/app_container_view_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace scenarios {

namespace {

// Both sides use this one constant: the child prints it and the parent searches for it.
const QByteArray firstFrameLine = QByteArrayLiteral("scenario: the main screen's first frame");

} // namespace

void ColdStart::prepareReturningGuest()
{
    // Written through the app's own defaults type and saved when it goes.
    const platform::SystemClock clock;
    platform::SettingsUserDefaults defaults(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/UserDefaults.ini"),
        clock);
    defaults.setBoolean(QLatin1String(shell::AppContainerViewState::hasSeenWalkthroughKey), true);
    defaults.setBoolean(QLatin1String(backend::UserStore::guestUserKey), true);
}

std::optional<double> ColdStart::measure(const QUrl& apiBase, const QUrl& identityBase, QString* error)
{
    QProcess child;
    // Puts the child's stderr into the same output, so the error text below includes its reason
    // for failing.
    child.setProcessChannelMode(QProcess::MergedChannels);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable),
                       apiBase.toString() + u' ' + identityBase.toString());
    child.setProcessEnvironment(environment);
    QByteArray output;
    QElapsedTimer elapsed;
    elapsed.start();
    child.start(QCoreApplication::applicationFilePath(), {});
    std::optional<double> drawnAfter;
    (void)QTest::qWaitFor(
        [&] {
            // Output is accumulated because the line may arrive split over several reads.
            output += child.readAll();
            // Nanoseconds to milliseconds: 1,500,000,000 becomes 1500.0.
            if (output.contains(firstFrameLine))
                drawnAfter = double(elapsed.nsecsElapsed()) / 1e6;
            // A child that has ended can draw nothing more, so the wait stops early instead of
            // running its full minute.
            return drawnAfter || child.state() == QProcess::NotRunning;
        },
        60000);
    if (!drawnAfter && error)
        *error = QStringLiteral("no first frame of the main screen; the child said:\n") +
                 QString::fromUtf8(output);
    // The child is ended whether or not it drew, so that it does not run on into the next
    // measurement.
    child.kill();
    child.waitForFinished(10000);
    return drawnAfter;
}

int ColdStart::runChild(const QString& endpoints)
{
    AppUnderTest app(QStringLiteral("lumra"));
    // Splits at the blank that measure() put between the two addresses; neither may contain one
    // itself.
    if (!app.startApp(QUrl(endpoints.section(u' ', 0, 0)), QUrl(endpoints.section(u' ', 1, 1)))) {
        std::fprintf(stderr, "%s\n", app.error().toUtf8().constData());
        return 1;
    }
    QQuickWindow* window = app.window();
    if (!window)
        return 1;
    bool drawn = false;
    // The frame is swapped on this thread (the software renderer's loop), right after it was drawn.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!drawn && DrawnMap(window).isShown()) {
            drawn = true;
            std::fprintf(stdout, "%s\n", firstFrameLine.constData());
            // Output to a pipe is buffered, so without the flush the parent would see the line
            // late and measure too long a time.
            std::fflush(stdout);
        }
    });
    return QTest::qWaitFor([&] { return drawn; }, 60000) ? 0 : 1;
}

} // namespace scenarios

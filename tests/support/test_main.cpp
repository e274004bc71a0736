#include "support/leak_check.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <ctime>
#include <gmock/gmock.h>

// Every test runs in UTC, in the C locale, offscreen with the software scene graph, with Qt's
// test-mode paths: nothing may depend on the machine it runs on.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    // Made for this process, and gone with it: thousands of runs must not leave thousands of folders.
    QString runtimeDir;
    if (!getenv("XDG_RUNTIME_DIR")) {
        char dir[] = "/tmp/lumra-test-XXXXXX";
        if (mkdtemp(dir)) {
            setenv("XDG_RUNTIME_DIR", dir, 1);
            runtimeDir = QString::fromLocal8Bit(dir);
        }
    }
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::settleForLeakCheck();
    if (!runtimeDir.isEmpty())
        QDir(runtimeDir).removeRecursively();
    return result;
}

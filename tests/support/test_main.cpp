#include <QGuiApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

// Every test runs in UTC, in the C locale, offscreen, with Qt's test-mode paths:
// nothing may depend on the machine it runs on.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("XDG_RUNTIME_DIR")) {
        char dir[] = "/tmp/lumra-test-XXXXXX";
        if (mkdtemp(dir))
            setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

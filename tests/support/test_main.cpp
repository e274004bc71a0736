#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <gmock/gmock.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMRA_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMRA_LEAK_CHECKED
#endif
#endif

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
    if (!getenv("XDG_RUNTIME_DIR")) {
        char dir[] = "/tmp/lumra-test-XXXXXX";
        if (mkdtemp(dir))
            setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef LUMRA_LEAK_CHECKED
    // The scene graph keeps the textures of images whose windows are gone until a window releases its
    // resources and draws again; a last view test whose root was a window would leave them to the leak
    // check at exit.
    QQuickWindow last;
    last.resize(1, 1);
    last.show();
    if (QTest::qWaitForWindowExposed(&last)) {
        last.releaseResources();
        (void)last.grabWindow();
    }
#endif
    return result;
}

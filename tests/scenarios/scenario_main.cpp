#include "app/static_qml_plugins.h"
#include "cold_start.h"
#include "support/leak_check.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#include "shell/web_pages.h"
#endif

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// The home of this process and of the processes it starts.
constexpr const char* homeVariable = "LUMRA_SCENARIO_HOME";

void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    setenv(variable, QFile::encodeName(path).constData(), 1);
}

} // namespace

// Each scenario runs in a process of its own, in UTC and the C locale, offscreen with the software scene
// graph, and in a home of its own, so that it starts as a new user of a new machine. On the real window
// (LUMRA_SCENARIO_REAL_WINDOW, on the X display and session bus that tests/scenarios/on-real-window
// makes) it runs on the xcb platform with Qt's default scene graph, open to screen readers.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (getenv("LUMRA_SCENARIO_REAL_WINDOW")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("QT_QUICK_BACKEND");
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_QUICK_BACKEND", "software", 1);
    }
    std::unique_ptr<QTemporaryDir> ownHome;
    if (!getenv(homeVariable)) {
        ownHome =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumra-scenario-XXXXXX"));
        if (!ownHome->isValid())
            return 2;
        setenv(homeVariable, QFile::encodeName(ownHome->path()).constData(), 1);
    }
    const QString home = QFile::decodeName(getenv(homeVariable));
    setPath("HOME", home);
    setPath("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
    setPath("XDG_DATA_HOME", home + QStringLiteral("/data"));
    setPath("XDG_CACHE_HOME", home + QStringLiteral("/cache"));
    setPath("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // As the app's own main: the web-page sheet shows pages.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize(kit::WebEngineSetup::SharedContext::onWorker);
    shell::WebPages::setWebEngineAvailable(true);
#endif

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::startSharedContext();
#endif

    if (const QString endpoints = qEnvironmentVariable(scenarios::ColdStart::childVariable);
        !endpoints.isEmpty())
        return scenarios::ColdStart::runChild(endpoints);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::settleForLeakCheck();
    return result;
}

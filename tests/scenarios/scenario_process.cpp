/*
 * Pins down the environment through which Qt, the C library and the app find their locale, display
 * and folders; processes started later inherit it, so parent and child share one home.
 */
#include "scenario_process.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <ctime>

namespace scenarios {

namespace {

// The home of this process and of the processes it starts.
constexpr const char* homeVariable = "LUMRA_SCENARIO_HOME";

// Overwrites any value inherited from the user's session, so the app's files land under the
// scenario home.
void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    setenv(variable, QFile::encodeName(path).constData(), 1);
}

} // namespace

bool prepareScenarioProcess(std::unique_ptr<QTemporaryDir>& ownHome)
{
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ even if it had already read the old one.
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
    // A child inherits the variable, so it leaves ownHome null and does not delete its parent's
    // folder on exit.
    if (!getenv(homeVariable)) {
        ownHome =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumra-scenario-XXXXXX"));
        if (!ownHome->isValid())
            return false;
        setenv(homeVariable, QFile::encodeName(ownHome->path()).constData(), 1);
    }
    const QString home = QFile::decodeName(getenv(homeVariable));
    setPath("HOME", home);
    setPath("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
    setPath("XDG_DATA_HOME", home + QStringLiteral("/data"));
    setPath("XDG_CACHE_HOME", home + QStringLiteral("/cache"));
    setPath("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    // The XDG specification wants the runtime folder open to its owner alone (0700); mkpath leaves
    // the mode to the umask.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace scenarios

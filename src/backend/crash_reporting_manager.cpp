#include "backend/crash_reporting_manager.h"

#include "platform/bug_reporting.h"
#include "platform/console.h"

namespace backend {

namespace {
// The service's own numbers: its debug-log level and the invocation events it reacts to.
constexpr int debugLogLevel = 4;
constexpr int invocationEvents = 2;
} // namespace

void CrashReportingManager::initialise(platform::BugReporting& bugReporting, const QString& accessToken,
                                       const QColor& tintColor)
{
    if (accessToken.isEmpty()) {
        platform::Console::print(missingTokenMessage);
        return;
    }
    bugReporting.setLogLevel(debugLogLevel);
    bugReporting.start(accessToken, invocationEvents);
    bugReporting.appendTags({QStringLiteral("STAGING")});
    bugReporting.setTintColor(tintColor);
}

} // namespace backend

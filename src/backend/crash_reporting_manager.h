#pragma once

#include <QColor>
#include <QString>

namespace platform {
class BugReporting;
}

namespace backend {

// Starts bug reporting at launch.
class CrashReportingManager {
public:
    CrashReportingManager() = delete;

    // An empty token writes a console line and leaves bug reporting off; the tint colours the service's
    // screens.
    static void initialise(platform::BugReporting& bugReporting, const QString& accessToken,
                           const QColor& tintColor);

    static constexpr const char* missingTokenMessage =
        "No Bug Reporting Access Token Found In Environment Variables";
};

} // namespace backend

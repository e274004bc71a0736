#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace scenarios {

// The app started again, as its user reopens it: a test of this program run in a new process that shares
// this process's home (so it finds what the first run stored) against the backend that runs already.
class RestartedApp {
public:
    // Set in the new process's environment: the API base and the identity base, a blank between.
    static constexpr const char* variable = "LUMRA_SCENARIO_RESTARTED";

    // Runs the named test (suite.name) in a new process; true when that test ran and passed (not skipped,
    // not missing). Its output goes to `output`.
    static bool run(const QString& test, const QUrl& apiBase, const QUrl& identityBase, QString* output);
    // In that process: the backend the first run used; none when this process is not a restart.
    static std::optional<std::pair<QUrl, QUrl>> endpoints();

private:
    // What keeps a run's JSON report from showing that test alone run and passed; empty when nothing.
    static QString passedAlone(const QString& report, const QString& test);
};

} // namespace scenarios

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace scenarios {

// Cold starts of the app, each in a new process of this program: the time from starting the process to
// the first frame that draws the main screen's map, for a user who has been here before (walkthrough
// seen, a guest). The processes share this process's home, so what it stores they read.
class ColdStart {
public:
    // Set in a child process's environment: the API base and the identity base, a blank between.
    static constexpr const char* childVariable = "LUMRA_SCENARIO_COLD_START";

    // Stores what a returning guest has stored.
    static void prepareReturningGuest();
    // One cold start against the backend; the milliseconds to the first frame, or none (with error).
    static std::optional<double> measure(const QUrl& apiBase, const QUrl& identityBase, QString* error);
    // The child's part: starts the app, announces the first frame with the main screen's map, returns the
    // process's exit code.
    static int runChild(const QString& endpoints);
};

} // namespace scenarios

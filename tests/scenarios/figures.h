#pragma once

#include "support/sanitizers.h"

#include <QList>
#include <QString>

#include <optional>

namespace scenarios {

// The figures the scenarios measure (start-up, frame times, resident memory): reading them, and
// reporting them on the console, in the test's record and in a file beside the scenario's screenshots.
class Figures {
public:
    // Resident memory does not move with the machine's load, so it alone is held to a budget here: twice
    // the first measurement after a scenario (about 100 MB), a margin of about 100 MB, so that a change
    // that doubles it fails; well under the 250 MB the app may take before any web page opens. Times are
    // only reported: their budgets are the benchmarks' (bench/frames, bench/startup/cold_start.py).
    static constexpr qint64 residentBudgetKilobytes = 200 * 1024;
    // Under the address sanitizer, resident memory is mostly its shadow and quarantine: reported there,
    // held to its budget only without it.
    static constexpr bool heldToBudgets = !testsupport::underAddressSanitizer();

    // This process's resident memory, from /proc/self/status; none where it cannot be read.
    static std::optional<qint64> residentKilobytes();
    // Reports this process's resident memory under the scenario's name and holds it to the budget; a
    // failure of the test when it cannot be read.
    static void reportResidentMemory(const QString& scenario, const QString& name);
    static double median(QList<double> values);
    // The value at or below which `share` (0..1) of the values lie, by the nearest rank.
    static double percentile(QList<double> values, double share);
    // "<name>: <value>" on the console, as the test's property <key>, and in
    // <build>/scenarios/<scenario>/<key>.txt (this run's only).
    static void report(const QString& scenario, const char* key, const QString& name, const QString& value);
};

} // namespace scenarios

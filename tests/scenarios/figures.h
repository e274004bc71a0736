#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace scenarios {

// The figures the scenarios measure: reading them, and reporting them on the console, in the test's
// record and in a file beside the scenario's screenshots.
class Figures {
public:
    // Twice the first measurement after a scenario (about 100 MB), so that a change that doubles it
    // fails; well under the 250 MB the app may take before any web page opens.
    static constexpr qint64 residentBudgetKilobytes = 200 * 1024;
    // The first measurements were about 1.0 to 1.3 s to the first frame, and frames of 2 ms (median) and
    // 7 ms (95th percentile) while panning, on a busy 8-core machine: the budgets leave room for a
    // loaded 2-core one and still catch a start or a frame that takes several times as long.
    static constexpr double coldStartBudgetMilliseconds = 4000;
    static constexpr double frameMedianBudgetMilliseconds = 8;
    static constexpr double frame95thBudgetMilliseconds = 33;

    // This process's resident memory, from /proc/self/status; none where it cannot be read.
    static std::optional<qint64> residentKilobytes();
    static double median(QList<double> values);
    // The value at or below which `share` (0..1) of the values lie, by the nearest rank.
    static double percentile(QList<double> values, double share);
    // "<name>: <value>" on the console, as the test's property <key>, and in
    // <build>/scenarios/<scenario>/<key>.txt (this run's only).
    static void report(const QString& scenario, const char* key, const QString& name, const QString& value);
};

} // namespace scenarios

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace scenarios {

// The figures the scenarios measure: reading them, and reporting them on the console, in the test's
// record and in a file beside the scenario's screenshots.
class Figures {
public:
    // This process's resident memory, from /proc/self/status; none where it cannot be read.
    static std::optional<qint64> residentKilobytes();
    static double median(QList<double> values);
    // "<name>: <value>" on the console, as the test's property <key>, and in
    // <build>/scenarios/<scenario>/<key>.txt (this run's only).
    static void report(const QString& scenario, const char* key, const QString& name, const QString& value);
};

} // namespace scenarios

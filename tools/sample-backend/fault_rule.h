#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace sample {

// One injected fault: requests whose path starts with `path` (and whose method matches, when
// one is given) wait `delayMs`, then are dropped, answered with `status` and an error body,
// or answered normally with a cut-off body. `times` counts down; -1 is for ever.
struct FaultRule {
    QString path;
    QByteArray method;
    std::optional<int> status;
    int delayMs = 0;
    bool drop = false;
    bool malformed = false;
    int times = -1;
};

} // namespace sample

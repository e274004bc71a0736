#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace sample {

// One injected fault: requests whose path starts with `path` (and whose method matches, when
// one is given) wait `delayMs`, then are dropped, answered with `status` and an error body,
// answered normally with a cut-off body, or sent on to `redirect` (an origin such as
// "http://127.0.0.2:9000") with `status` (a redirect, 302 unless given) and a Location of that
// origin with the request's own path and query. `times` counts down; -1 is for ever.
struct FaultRule {
    QString path;
    QByteArray method;
    std::optional<int> status;
    int delayMs = 0;
    bool drop = false;
    bool malformed = false;
    int times = -1;
    // Last, so that rules written out in order before it keep their meaning.
    QString redirect;
};

} // namespace sample

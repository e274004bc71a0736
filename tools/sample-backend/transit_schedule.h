#pragma once

#include "sample_city.h"

#include <QDateTime>
#include <QSet>
#include <optional>

namespace sample {

// One call of a run at a stop.
struct TransitCall {
    int route = -1;
    int direction = 0;
    int position = 0; // index in the direction's stop order
    QString runId;
    QDateTime scheduled;
    QDateTime estimated;
};

// Timetables by headway: every route runs from its first stop at a fixed interval within its
// service hours (local time), the opposite direction half an interval later. Delays are a
// fixed function of the run, so an answer is the same for the same "now".
class TransitSchedule {
public:
    explicit TransitSchedule(const SampleCity& city);

    QList<int> orderedStops(int route, int direction) const;

    // Departures from a stop, the next first, starting one minute before now.
    QList<TransitCall> departuresAt(int stop, const QDateTime& now, const QSet<QString>& routeIds,
                                    int limit) const;

    // Every call of one run; empty for an unknown run id.
    QList<TransitCall> run(const QString& runId) const;

    // The first call at the position that leaves at or after the time, or the last that
    // arrives there at or before it.
    std::optional<TransitCall> firstCallFrom(int route, int direction, int position,
                                             const QDateTime& notBefore) const;
    std::optional<TransitCall> lastCallUntil(int route, int direction, int position,
                                             const QDateTime& notAfter) const;
    TransitCall callOfRun(int route, int direction, const QDateTime& origin, int position) const;

    static QString runPath(const QString& runId) { return QStringLiteral("/runs/") + runId; }

private:
    QList<QDateTime> originsBetween(int route, int direction, const QDateTime& from,
                                    const QDateTime& to) const;
    QString runId(int route, int direction, const QDateTime& origin) const;
    int delaySeconds(const QString& runId) const;

    const SampleCity& m_city;
};

} // namespace sample

#pragma once

#include <QDateTime>
#include <optional>

namespace sample {

// The server's "now": the system clock, or an instant fixed at start for tests; either can be
// moved through the control endpoint. Moving it back starts a new era, so that whatever was stamped
// before (tokens, sign-ins, SMS codes) cannot come back to life on the rewound clock.
class BackendClock {
public:
    explicit BackendClock(std::optional<QDateTime> fixed = std::nullopt);

    QDateTime now() const;
    void advance(qint64 seconds);
    void setNow(const QDateTime& instant);

    // How many times the clock has been moved back.
    int era() const { return m_era; }
    // Whether an instant this clock stamped (seconds since the epoch, in the given era) still lies
    // on its time line: not from before the clock was moved back, nor in its future.
    bool holds(qint64 stampedAt, int era) const;

private:
    std::optional<QDateTime> m_fixed;
    qint64 m_offsetSeconds = 0;
    int m_era = 0;
    // The system clock as last read: a system clock stepped back reads as standing still.
    mutable QDateTime m_latestSystemTime;
};

} // namespace sample

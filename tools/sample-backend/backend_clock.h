#pragma once

#include <QDateTime>
#include <optional>

namespace sample {

// The server's "now": the system clock, or an instant fixed at start for tests; either can be
// moved forward through the control endpoint.
class BackendClock {
public:
    explicit BackendClock(std::optional<QDateTime> fixed = std::nullopt);

    QDateTime now() const;
    void advance(qint64 seconds) { m_offsetSeconds += seconds; }
    void setNow(const QDateTime& instant);

private:
    std::optional<QDateTime> m_fixed;
    qint64 m_offsetSeconds = 0;
};

} // namespace sample

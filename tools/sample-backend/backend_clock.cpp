/*
 * Answers "now" as a base, either a fixed instant or the highest system reading so far, plus an
 * offset, and counts a new era when a call moves it to an earlier second.
 */
#include "backend_clock.h"

namespace sample {

BackendClock::BackendClock(std::optional<QDateTime> fixed)
    : m_fixed(fixed ? std::optional<QDateTime>(fixed->toUTC()) : std::nullopt)
{
}

QDateTime BackendClock::now() const
{
    if (m_fixed)
        return m_fixed->addSecs(m_offsetSeconds);
    const QDateTime system = QDateTime::currentDateTimeUtc();
    if (!m_latestSystemTime.isValid() || system > m_latestSystemTime)
        m_latestSystemTime = system;
    return m_latestSystemTime.addSecs(m_offsetSeconds);
}

void BackendClock::advance(qint64 seconds)
{
    if (seconds < 0)
        ++m_era;
    m_offsetSeconds += seconds;
}

void BackendClock::setNow(const QDateTime& instant)
{
    // Compared in whole seconds, so a step back within the same second keeps the era.
    if (instant.toSecsSinceEpoch() < now().toSecsSinceEpoch())
        ++m_era;
    m_fixed = instant.toUTC();
    m_offsetSeconds = 0;
}

bool BackendClock::holds(qint64 stampedAt, int era) const
{
    return era == m_era && stampedAt <= now().toSecsSinceEpoch();
}

} // namespace sample

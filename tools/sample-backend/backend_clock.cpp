#include "backend_clock.h"

namespace sample {

BackendClock::BackendClock(std::optional<QDateTime> fixed)
    : m_fixed(fixed ? std::optional<QDateTime>(fixed->toUTC()) : std::nullopt)
{
}

QDateTime BackendClock::now() const
{
    const QDateTime base = m_fixed ? *m_fixed : QDateTime::currentDateTimeUtc();
    return base.addSecs(m_offsetSeconds);
}

void BackendClock::setNow(const QDateTime& instant)
{
    m_fixed = instant.toUTC();
    m_offsetSeconds = 0;
}

} // namespace sample

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace platform {

// Wall-clock time, the device's time zone and the device's locale. Every "now" of the app comes from
// the installed clock, so tests can pin all three.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, expressed in timeZone().
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;
    virtual QLocale locale() const = 0;

    // The process-wide clock: the installed one, else the system clock.
    static const Clock& current();
    // Installs a clock (not owned; nullptr restores the system clock) and returns the previous one.
    static const Clock* install(const Clock* clock);
};

// Installs a clock for a scope and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock)
        : m_previous(Clock::install(&clock))
    {
    }
    ~ScopedClock() { Clock::install(m_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* m_previous;
};

} // namespace platform

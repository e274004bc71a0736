#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace platform {

// Wall-clock time, the device's time zone and the device's locale. Every "now" of the app comes from
// the clock the composition root hands over, so tests can pin all three.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, expressed in timeZone().
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;
    virtual QLocale locale() const = 0;
};

} // namespace platform

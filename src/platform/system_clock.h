#pragma once

#include "platform/clock.h"

namespace platform {

// The device's own clock, zone and locale.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone timeZone() const override;
    QLocale locale() const override;
};

} // namespace platform

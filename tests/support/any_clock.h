#pragma once

#include "platform/manual_clock.h"

namespace testsupport {

// A device's clock for the cases that read no time from it: it stands still at its default instant.
inline const platform::Clock& anyClock()
{
    static const platform::ManualClock clock;
    return clock;
}

} // namespace testsupport

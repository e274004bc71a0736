/*
 * Hands out the app's clock: the one last installed, or a shared system clock when none is.
 */
#include "platform/clock.h"

#include "platform/system_clock.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const Clock*> g_installed{nullptr};
}

const Clock& Clock::current()
{
    static const SystemClock system;
    const Clock* installed = g_installed.load();
    return installed ? *installed : system;
}

const Clock* Clock::install(const Clock* clock)
{
    // The pointer is not owned, so an installed clock must outlive its use.
    return g_installed.exchange(clock);
}

} // namespace platform

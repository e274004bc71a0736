/*
 * Hands out one process-wide haptic engine: the installed one, or a silent fallback built on first
 * need.
 */
#include "platform/haptic_feedback.h"

#include "platform/silent_haptic_feedback.h"

namespace platform {

namespace {
HapticFeedback* g_installed = nullptr;
}

HapticFeedback& HapticFeedback::shared()
{
    if (g_installed)
        return *g_installed;
    static SilentHapticFeedback silent;
    return silent;
}

void HapticFeedback::setShared(HapticFeedback* feedback)
{
    // Only the pointer is kept, so the engine must outlive its installation; null brings back the
    // fallback.
    g_installed = feedback;
}

} // namespace platform

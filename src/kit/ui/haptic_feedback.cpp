/*
 * Keeps one process-wide engine pointer, falling back to a silent object made on first need.
 */
#include "kit/ui/haptic_feedback.h"

namespace kit {

namespace {

class SilentFeedback final : public HapticFeedback {
public:
    void notificationOccurred(Notification) override {}
};

HapticFeedback* g_installed = nullptr;

} // namespace

HapticFeedback& HapticFeedback::shared()
{
    if (g_installed)
        return *g_installed;
    static SilentFeedback silent;
    return silent;
}

void HapticFeedback::setShared(HapticFeedback* feedback)
{
    // The pointer is not owned, so reset it before the engine dies.
    g_installed = feedback;
}

} // namespace kit

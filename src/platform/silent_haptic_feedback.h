#pragma once

#include "platform/haptic_feedback.h"

namespace platform {

// The desktop's haptics: desktops have no haptic engine, so it plays nothing.
class SilentHapticFeedback final : public HapticFeedback {
public:
    void notificationOccurred(Notification type) override;
};

} // namespace platform

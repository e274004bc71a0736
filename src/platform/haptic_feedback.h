#pragma once

namespace platform {

// The device's haptic engine: one short pattern per kind of outcome. This system has none: the app
// makes the silent one.
class HapticFeedback {
public:
    enum class Notification { success, warning, error };

    virtual ~HapticFeedback() = default;

    virtual void notificationOccurred(Notification type) = 0;
};

} // namespace platform

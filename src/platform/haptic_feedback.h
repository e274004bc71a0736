#pragma once

namespace platform {

// The device's haptic engine: one short pattern per kind of outcome. The app installs the device's
// own; until then, and where nothing is installed, nothing plays.
class HapticFeedback {
public:
    enum class Notification { success, warning, error };

    virtual ~HapticFeedback() = default;

    virtual void notificationOccurred(Notification type) = 0;

    static HapticFeedback& shared();
    // Installs an engine (not owned; nullptr goes back to the silent default).
    static void setShared(HapticFeedback* feedback);
};

} // namespace platform

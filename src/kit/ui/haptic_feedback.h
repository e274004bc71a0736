#pragma once

namespace kit {

// The device's haptic engine: one short pattern per kind of outcome. Desktops have none, so the
// default plays nothing; a phone build or a test installs its own.
class HapticFeedback {
public:
    enum class Notification { success, warning, error };

    virtual ~HapticFeedback() = default;

    virtual void notificationOccurred(Notification type) = 0;

    static HapticFeedback& shared();
    // Installs an engine (not owned; nullptr goes back to the silent default).
    static void setShared(HapticFeedback* feedback);
};

} // namespace kit

/*
 * Accepts each haptic notification and does nothing, whatever its type.
 */
#include "platform/silent_haptic_feedback.h"

namespace platform {

void SilentHapticFeedback::notificationOccurred(Notification) {}

} // namespace platform

#include "platform/recording_haptic_feedback.h"
#include "platform/silent_haptic_feedback.h"

#include <gtest/gtest.h>

namespace {

using Notification = platform::HapticFeedback::Notification;

TEST(HapticFeedback, TheSharedOneIsTheInstalledOneElseASilentOne)
{
    platform::RecordingHapticFeedback recording;
    platform::HapticFeedback::setShared(&recording);
    platform::HapticFeedback::shared().notificationOccurred(Notification::success);
    platform::HapticFeedback::shared().notificationOccurred(Notification::error);
    platform::HapticFeedback::setShared(nullptr);
    platform::HapticFeedback::shared().notificationOccurred(Notification::warning);
    EXPECT_EQ(recording.played(), (QList<Notification>{Notification::success, Notification::error}));
    EXPECT_NE(dynamic_cast<platform::SilentHapticFeedback*>(&platform::HapticFeedback::shared()), nullptr);
}

} // namespace

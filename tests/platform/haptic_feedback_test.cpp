/*
 * Plays two notifications through the abstract haptics interface and checks that the recording
 * implementation behind it lists exactly those two, in the order they were played.
 */
#include "platform/recording_haptic_feedback.h"

#include <gtest/gtest.h>

namespace {

using Notification = platform::HapticFeedback::Notification;

TEST(HapticFeedback, TheRecordingOneKeepsWhatPlayedInOrder)
{
    platform::RecordingHapticFeedback recording;
    platform::HapticFeedback& haptics = recording;
    haptics.notificationOccurred(Notification::success);
    haptics.notificationOccurred(Notification::error);
    EXPECT_EQ(recording.played(), (QList<Notification>{Notification::success, Notification::error}));
}

} // namespace

#pragma once

#include <QLatin1String>

namespace shell {

// The application's lifecycle notifications on the default notification centre; the composition root
// posts them as the application's state changes.
namespace ApplicationNotification {
inline constexpr QLatin1String didBecomeActive("UIApplicationDidBecomeActiveNotification");
inline constexpr QLatin1String willEnterForeground("UIApplicationWillEnterForegroundNotification");
} // namespace ApplicationNotification

} // namespace shell

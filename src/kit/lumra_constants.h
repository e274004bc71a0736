#pragma once

#include <QLatin1String>
#include <QStringList>

namespace kit {

// Numbers that the sign-in check accepts as they stand, before its pattern.
class LumraConstants {
public:
    static QStringList phoneNumbers() { return {}; }
};

// Names of the in-process notifications (platform::NotificationCenter).
namespace NotificationName {
inline constexpr QLatin1String deviceDidShakeNotification("MyDeviceDidShakeNotification");
inline constexpr QLatin1String batchLocationTrackingNotification("batchLocationTrackingNotification");
inline constexpr QLatin1String signInSuccessNotification("signInSuccessNotification");
inline constexpr QLatin1String signInFailorCancelNotification("signInFailorCancelNotification");
} // namespace NotificationName

} // namespace kit

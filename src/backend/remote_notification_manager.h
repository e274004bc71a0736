#pragma once

#include "platform/push_notifications.h"

namespace backend {

// Asks for notification permission and registers for remote notifications at launch.
class RemoteNotificationManager {
public:
    RemoteNotificationManager() = delete;

    // Badge, sound, alert, in-app notification settings and provisional delivery.
    static constexpr platform::NotificationAuthorizationOptions authorizationOptions =
        platform::NotificationAuthorizationOption::Badge | platform::NotificationAuthorizationOption::Sound |
        platform::NotificationAuthorizationOption::Alert |
        platform::NotificationAuthorizationOption::ProvidesAppNotificationSettings |
        platform::NotificationAuthorizationOption::Provisional;

    // Registration is requested without waiting for the user's answer. A failed permission request is
    // written to the console; the app goes on without notifications.
    static void registerForNotificationsWithApplication(platform::PushNotifications& application);
};

} // namespace backend

#include "backend/remote_notification_manager.h"

#include "platform/console.h"

namespace backend {

void RemoteNotificationManager::registerForNotificationsWithApplication(
    platform::PushNotifications& application)
{
    application.requestAuthorization(
        authorizationOptions, [](bool, const std::optional<platform::PushError>& error) {
            // A refusal needs no answer; an error is not worth stopping the app.
            if (error)
                platform::Console::print("failed to get authorization for notifications with",
                                         error->describe());
        });
    application.registerForRemoteNotifications();
}

} // namespace backend

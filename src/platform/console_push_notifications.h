#pragma once

#include "platform/push_notifications.h"

#include <memory>

namespace platform {

// The app's stand-in: there is no notification server here, so permission is granted and the
// registration succeeds with a device token made for this process; each step is logged.
class ConsolePushNotifications final : public PushNotifications {
public:
    ConsolePushNotifications();
    ~ConsolePushNotifications() override;

    void setDelegate(PushNotificationDelegate* delegate) override { m_delegate = delegate; }
    PushNotificationDelegate* delegate() const override { return m_delegate; }
    void requestAuthorization(NotificationAuthorizationOptions options,
                              AuthorizationCompletion completion) override;
    void registerForRemoteNotifications() override;

    QByteArray deviceToken() const { return m_deviceToken; }

private:
    PushNotificationDelegate* m_delegate = nullptr;
    QByteArray m_deviceToken;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform

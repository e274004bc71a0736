#pragma once

#include "platform/push_notifications.h"
#include "platform/recorded_call.h"

#include <deque>

namespace platform {

// Test double: records the calls, keeps each authorisation completion until the test answers it,
// and lets the test play the notification centre's callbacks to the delegate.
class RecordingPushNotifications final : public PushNotifications {
public:
    void setDelegate(PushNotificationDelegate* delegate) override;
    PushNotificationDelegate* delegate() const override { return m_delegate; }
    void requestAuthorization(NotificationAuthorizationOptions options,
                              AuthorizationCompletion completion) override;
    void registerForRemoteNotifications() override;

    // Calls: "setDelegate" (whether one was set), "requestAuthorization" (the raw option bits),
    // "registerForRemoteNotifications".
    const RecordedCalls& calls() const { return m_calls; }
    std::size_t pendingAuthorizations() const { return m_authorizations.size(); }
    // Answers the oldest waiting request, at once; false when none waits.
    bool answerAuthorization(bool granted, const std::optional<PushError>& error = std::nullopt);

    // Each of these calls the delegate at once (false when there is none). The results are what the
    // delegate passed to its completion, or nothing when it has not called it (yet).
    bool finishRegistration(const QByteArray& deviceToken);
    bool failRegistration(const PushError& error);
    std::optional<BackgroundFetchResult> deliverRemoteNotification(const QVariantMap& payload);
    std::optional<NotificationPresentationOptions> presentNotification(const PushNotification& notification);
    // True when the delegate called its completion.
    bool answerNotification(const PushNotification& notification);

private:
    PushNotificationDelegate* m_delegate = nullptr;
    RecordedCalls m_calls;
    std::deque<AuthorizationCompletion> m_authorizations;
};

} // namespace platform

/*
 * Plays both sides of push notifications for a test. Calls from the code under test are recorded,
 * and authorisation completions wait in a queue until answerAuthorization() takes the oldest. The
 * other methods call the delegate directly, so they need setDelegate() first and return false or
 * nothing without it. Registering only leaves a record; the test decides its outcome with
 * finishRegistration() or failRegistration().
 */
#include "platform/recording_push_notifications.h"

#include <memory>

namespace platform {

void RecordingPushNotifications::setDelegate(PushNotificationDelegate* delegate)
{
    m_delegate = delegate;
    // Records true or false instead of the pointer; passing null takes the delegate away and is
    // recorded as false.
    m_calls.append({QStringLiteral("setDelegate"), {delegate != nullptr}});
}

void RecordingPushNotifications::requestAuthorization(NotificationAuthorizationOptions options,
                                                      AuthorizationCompletion completion)
{
    m_calls.append({QStringLiteral("requestAuthorization"), {options.toInt()}});
    m_authorizations.push_back(std::move(completion));
}

void RecordingPushNotifications::registerForRemoteNotifications()
{
    m_calls.append({QStringLiteral("registerForRemoteNotifications"), {}});
}

bool RecordingPushNotifications::answerAuthorization(bool granted, const std::optional<PushError>& error)
{
    if (m_authorizations.empty())
        return false;
    // Removed from the queue first, so a completion that asks for authorisation again queues a new
    // request and does not disturb this one.
    auto completion = std::move(m_authorizations.front());
    m_authorizations.pop_front();
    if (completion)
        completion(granted, error);
    return true;
}

bool RecordingPushNotifications::finishRegistration(const QByteArray& deviceToken)
{
    if (!m_delegate)
        return false;
    m_delegate->didRegisterForRemoteNotifications(deviceToken);
    return true;
}

bool RecordingPushNotifications::failRegistration(const PushError& error)
{
    if (!m_delegate)
        return false;
    m_delegate->didFailToRegisterForRemoteNotifications(error);
    return true;
}

std::optional<BackgroundFetchResult>
RecordingPushNotifications::deliverRemoteNotification(const QVariantMap& payload)
{
    if (!m_delegate)
        return std::nullopt;
    // Shared with the completion, because the delegate may keep it and call it after this method
    // has returned, when a plain local would be gone. Such a late answer is stored but no longer
    // reaches the caller, who has already got nothing.
    auto result = std::make_shared<std::optional<BackgroundFetchResult>>();
    m_delegate->didReceiveRemoteNotification(payload, [result](BackgroundFetchResult r) { *result = r; });
    return *result;
}

std::optional<NotificationPresentationOptions>
RecordingPushNotifications::presentNotification(const PushNotification& notification)
{
    if (!m_delegate)
        return std::nullopt;
    auto result = std::make_shared<std::optional<NotificationPresentationOptions>>();
    m_delegate->willPresentNotification(notification,
                                        [result](NotificationPresentationOptions o) { *result = o; });
    // Empty means no answer yet, which differs from an answer with no options set.
    return *result;
}

bool RecordingPushNotifications::answerNotification(const PushNotification& notification)
{
    if (!m_delegate)
        return false;
    // Shared for the same reason as the results above. False from this method can mean either no
    // delegate or a completion not called in time.
    auto done = std::make_shared<bool>(false);
    m_delegate->didReceiveNotificationResponse(notification, [done] { *done = true; });
    return *done;
}

} // namespace platform

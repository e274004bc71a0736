/*
 * Formats push errors and notifications as one line of text, and gives the delegate's callbacks
 * default bodies. The defaults answer a completion at once, so a subclass overrides just the
 * callbacks it cares about and the caller still gets its reply.
 */
#include "platform/push_notifications.h"

#include "platform/console.h"

namespace platform {

QString PushError::describe() const
{
    // Passing the three texts to one arg() call fills the places in a single pass, so a "%2"
    // inside the description stays as it is.
    return QStringLiteral("%1 (%2 %3)")
        .arg(Console::escaped(description), Console::escaped(domain), QString::number(code));
}

QString PushNotification::describe() const
{
    return QStringLiteral("<notification request identifier: %1, category: %2, title: %3, body: %4>")
        .arg(Console::escaped(identifier), Console::escaped(categoryIdentifier), Console::escaped(title),
             Console::escaped(body));
}

void PushNotificationDelegate::didRegisterForRemoteNotifications(const QByteArray&) {}

void PushNotificationDelegate::didFailToRegisterForRemoteNotifications(const PushError&) {}

void PushNotificationDelegate::didReceiveRemoteNotification(
    const QVariantMap&, std::function<void(BackgroundFetchResult)> completion)
{
    // Calling an empty std::function throws, so a caller may pass no completion.
    if (completion)
        completion(BackgroundFetchResult::NoData);
}

void PushNotificationDelegate::willPresentNotification(
    const PushNotification&, std::function<void(NotificationPresentationOptions)> completion)
{
    // An empty set of options means the notification is not shown, sounded or badged.
    if (completion)
        completion({});
}

void PushNotificationDelegate::didReceiveNotificationResponse(const PushNotification&,
                                                              std::function<void()> completion)
{
    if (completion)
        completion();
}

} // namespace platform

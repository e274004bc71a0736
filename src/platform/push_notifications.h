#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// What the app asks the user to allow; the values are the platform's bits.
enum class NotificationAuthorizationOption : unsigned {
    Badge = 1,
    Sound = 2,
    Alert = 4,
    ProvidesAppNotificationSettings = 32,
    Provisional = 64,
};
Q_DECLARE_FLAGS(NotificationAuthorizationOptions, NotificationAuthorizationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationAuthorizationOptions)

// How a notification that arrives while the app is in front is shown.
enum class NotificationPresentationOption : unsigned { Badge = 1, Sound = 2, Alert = 4 };
Q_DECLARE_FLAGS(NotificationPresentationOptions, NotificationPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationPresentationOptions)

enum class BackgroundFetchResult { NewData, NoData, Failed };

struct PushError {
    QString domain;
    int code = 0;
    QString description;

    // "<description> (<domain> <code>)", the form the console shows.
    QString describe() const;
    friend bool operator==(const PushError&, const PushError&) = default;
};

// A notification as the notification centre hands it over.
struct PushNotification {
    QString identifier;
    QString categoryIdentifier;
    QString title;
    QString body;
    QVariantMap userInfo;

    // One line naming the request's identifier, category, title and body.
    QString describe() const;
    friend bool operator==(const PushNotification&, const PushNotification&) = default;
};

// Receives the notification centre's and the remote registration's callbacks. Each completion must be
// called once; the defaults complete at once with nothing to show or fetch.
class PushNotificationDelegate {
public:
    virtual ~PushNotificationDelegate() = default;

    virtual void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    virtual void didFailToRegisterForRemoteNotifications(const PushError& error);
    virtual void didReceiveRemoteNotification(const QVariantMap& payload,
                                              std::function<void(BackgroundFetchResult)> completion);
    virtual void willPresentNotification(const PushNotification& notification,
                                         std::function<void(NotificationPresentationOptions)> completion);
    virtual void didReceiveNotificationResponse(const PushNotification& notification,
                                                std::function<void()> completion);
};

// Push notifications: permission, remote registration, and the delegate that hears about both.
class PushNotifications {
public:
    using AuthorizationCompletion = std::function<void(bool granted, const std::optional<PushError>& error)>;

    virtual ~PushNotifications() = default;

    // The delegate is not owned; set nullptr before it goes.
    virtual void setDelegate(PushNotificationDelegate* delegate) = 0;
    virtual PushNotificationDelegate* delegate() const = 0;
    // The completion runs on a later turn of the main loop.
    virtual void requestAuthorization(NotificationAuthorizationOptions options,
                                      AuthorizationCompletion completion) = 0;
    // The outcome reaches the delegate on a later turn of the main loop.
    virtual void registerForRemoteNotifications() = 0;
};

} // namespace platform

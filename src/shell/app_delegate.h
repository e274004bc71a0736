#pragma once

#include "platform/push_notifications.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QThread;

namespace backend {
class FirebaseProviding;
}

namespace platform {
class UserDefaults;
}

namespace shell {

class TrafficInspector;

// The application's delegate: it configures the outside services once at launch, keeps the version
// text for the system settings, takes part in push notifications and names the scene configuration.
class AppDelegate final : public platform::PushNotificationDelegate {
public:
    // The outside-service set-ups of the launch, in their order; the composition root gives the app's.
    struct LaunchServices {
        std::function<void()> startBugReporting;
        std::function<void()> setMapAccessToken;
        std::function<void()> configureIdentityService;
        // Whether the identity service takes a remote payload as its own.
        std::function<bool(const QVariantMap& payload)> identityServiceCanHandleNotification;
        // Hears the opened notifications; it must outlive the delegate.
        backend::FirebaseProviding* appMeasurement = nullptr;
    };

    static constexpr const char* versionBuildKey = "settingsBundle_versionBuild";
    static constexpr const char* sceneConfigurationName = "Default Configuration";
    // Requests to these hosts do not appear in the traffic inspector.
    static QStringList inspectorIgnoredHosts();

    AppDelegate(platform::PushNotifications& notifications, TrafficInspector& inspector,
                platform::UserDefaults& defaults, LaunchServices services);
    ~AppDelegate() override;

    // The launch steps, in order; true. The font listing is made off the main thread: its lines
    // follow on the main loop.
    bool didFinishLaunching();
    // The configuration of a connecting scene.
    QString configurationForConnecting() const { return QLatin1String(sceneConfigurationName); }

    // "Family: <name> Font names: [...]" for each installed family, in text order.
    static QStringList fontListing();
    // The version text for the system settings: "<version> (<build>)".
    static QString versionBuildText();

    // platform::PushNotificationDelegate
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(const platform::PushError& error) override;
    void
    didReceiveRemoteNotification(const QVariantMap& payload,
                                 std::function<void(platform::BackgroundFetchResult)> completion) override;
    void willPresentNotification(
        const platform::PushNotification& notification,
        std::function<void(platform::NotificationPresentationOptions)> completion) override;
    void didReceiveNotificationResponse(const platform::PushNotification& notification,
                                        std::function<void()> completion) override;

private:
    void printFontListing();

    platform::PushNotifications& m_notifications;
    TrafficInspector& m_inspector;
    platform::UserDefaults& m_defaults;
    LaunchServices m_services;
    std::unique_ptr<QThread> m_fontListing;
};

} // namespace shell

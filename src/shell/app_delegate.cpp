/*
 * Runs the application's launch steps and answers its push notification callbacks.
 * didFinishLaunching starts the font listing on a worker thread, starts the traffic inspector,
 * calls the injected service set-ups, stores the version text and registers for notifications with
 * this object as delegate. The callbacks that receive a completion call it once on every path. The
 * destructor gives up the delegate role and waits for the worker.
 */
#include "shell/app_delegate.h"

#include "backend/app_measurement_client.h"
#include "backend/remote_notification_manager.h"
#include "kit/bundle.h"
#include "platform/console.h"
#include "platform/user_defaults.h"
#include "shell/traffic_inspector.h"

#include <QFontDatabase>
#include <QThread>

#include <algorithm>
#include <memory>

namespace shell {

QStringList AppDelegate::inspectorIgnoredHosts()
{
    return {QStringLiteral("app-measurement.example"), QStringLiteral("logging.app-measurement.example")};
}

AppDelegate::AppDelegate(platform::PushNotifications& notifications, TrafficInspector& inspector,
                         platform::UserDefaults& defaults, LaunchServices services)
    : m_notifications(notifications)
    , m_inspector(inspector)
    , m_defaults(defaults)
    , m_services(std::move(services))
{
}

AppDelegate::~AppDelegate()
{
    // Another delegate may have been set in the meantime, and that one must stay in place.
    if (m_notifications.delegate() == this)
        m_notifications.setDelegate(nullptr);
    // Its lines are not printed once the delegate is gone, but Qt's font database must not be
    // left half built.
    if (m_fontListing)
        m_fontListing->wait();
}

// Runs on the worker thread, so it is static and touches no member. Spaces are removed only in the
// font names: family "Noto Sans" with style "Bold Italic" gives "NotoSans-BoldItalic", while the
// family itself is printed unchanged.
QStringList AppDelegate::fontListing()
{
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end());
    QStringList lines;
    for (const QString& family : families) {
        QStringList names;
        for (const QString& style : QFontDatabase::styles(family))
            names.append(
                QStringLiteral("\"%1-%2\"")
                    .arg(QString(family).remove(QLatin1Char(' ')), QString(style).remove(QLatin1Char(' '))));
        lines.append(
            QStringLiteral("Family: %1 Font names: [%2]").arg(family, names.join(QStringLiteral(", "))));
    }
    return lines;
}

QString AppDelegate::versionBuildText()
{
    // Both values go into a single arg call, so a percent sign in the first is not taken for a
    // placeholder. Version 2.1 with build 57 gives "2.1 (57)".
    return QStringLiteral("%1 (%2)").arg(kit::Bundle::versionNumberString(),
                                         kit::Bundle::buildNumberString());
}

void AppDelegate::printFontListing()
{
    // Listing the fonts makes Qt build its whole font database (fontconfig's families and their
    // styles), tens of milliseconds. A worker pays for it while the window is made, and the first
    // text to be laid out finds the database ready.
    if (m_fontListing)
        m_fontListing->wait();
    // Shared by the worker that fills it and the handler that reads it, and kept alive by both
    // lambdas. The handler runs after the worker's function has returned, so the two need no lock.
    auto lines = std::make_shared<QStringList>();
    m_fontListing.reset(QThread::create([lines] { *lines = fontListing(); }));
    // With the QThread object as context, the handler runs on the thread that created that object,
    // not on the worker. Connecting before start means the signal cannot be missed.
    QObject::connect(m_fontListing.get(), &QThread::finished, m_fontListing.get(), [lines] {
        for (const QString& line : std::as_const(*lines))
            platform::Console::print(line);
    });
    m_fontListing->start();
}

bool AppDelegate::didFinishLaunching()
{
    printFontListing();
    m_inspector.start();
    m_inspector.setIgnoredHosts(inspectorIgnoredHosts());
    // These three set-ups are called unchecked, so the services passed in must fill them: an empty
    // std::function throws std::bad_function_call.
    m_services.startBugReporting();
    m_services.setMapAccessToken();
    m_services.configureIdentityService();
    m_defaults.setString(QLatin1String(versionBuildKey), versionBuildText());
    // Registration starts without waiting for the user's answer.
    m_notifications.setDelegate(this);
    // The delegate is set before this call, so an answer to the registration finds it in place.
    backend::RemoteNotificationManager::registerForNotificationsWithApplication(m_notifications);
    return true;
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray&) {}

void AppDelegate::didFailToRegisterForRemoteNotifications(const platform::PushError& error)
{
    platform::Console::print(QStringLiteral("Push notifications registration failed with error :"),
                             error.describe());
}

void AppDelegate::didReceiveRemoteNotification(
    const QVariantMap& payload, std::function<void(platform::BackgroundFetchResult)> completion)
{
    // The identity service is asked first, and a payload it claims is not tracked as an opened
    // notification. Both this function and appMeasurement may be left unset.
    if (m_services.identityServiceCanHandleNotification &&
        m_services.identityServiceCanHandleNotification(payload)) {
        completion(platform::BackgroundFetchResult::NoData);
        return;
    }
    if (m_services.appMeasurement)
        m_services.appMeasurement->track(backend::AnalyticsConstants::FirebaseEvent::notifications_opened,
                                         std::nullopt);
    completion(platform::BackgroundFetchResult::NoData);
}

void AppDelegate::willPresentNotification(
    const platform::PushNotification& notification,
    std::function<void(platform::NotificationPresentationOptions)> completion)
{
    platform::Console::print(QStringLiteral("👋 User Notification Center"));
    platform::Console::print(QStringLiteral("Request :"), notification.describe());
    completion(platform::NotificationPresentationOption::Alert);
}

void AppDelegate::didReceiveNotificationResponse(const platform::PushNotification&,
                                                 std::function<void()> completion)
{
    completion();
}

} // namespace shell

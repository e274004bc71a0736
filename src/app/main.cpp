#include "backend/crash_reporting_manager.h"
#include "backend/firebase_provider.h"
#include "backend/mapbox_manager.h"
#include "backend/user_store.h"
#include "kit/lumra_font.h"
#include "kit/lumra_ui_color.h"
#include "kit/ui/kit_theme.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#endif
#include "platform/console_push_notifications.h"
#include "platform/event_loop_scheduler.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/app_container.h"
#include "shell/app_delegate.h"
#include "shell/app_hosting_controller.h"
#include "shell/application.h"
#include "shell/application_notifications.h"
#include "shell/scene_delegate.h"
#include "shell/shell_services.h"
#include "shell/sign_in_alerts.h"
#include "shell/traffic_inspector.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// The app's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)

int main(int argc, char* argv[])
{
    // The web engine must be prepared before the application object exists.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize();
    shell::ShellServices::setWebEngineAvailable(true);
#endif

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));
    platform::EventLoopScheduler mainLoop;
    rx::ScopedMainScheduler installMainLoop(mainLoop);
    kit::LumraFont::registerBundledFonts();
    // Qt here cannot read the system's light or dark appearance, so the environment gives it.
    if (qEnvironmentVariable("LUMRA_APPEARANCE") == QLatin1String("dark"))
        kit::KitTheme::sharedInstance().setAppearance(kit::Appearance::dark);

    platform::ConsolePushNotifications pushNotifications;
    shell::ConsoleTrafficInspector trafficInspector;
    shell::AppDelegate::LaunchServices launchServices{
        [] { backend::CrashReportingManager::initialise(kit::LumraUIColor::blue().light); },
        [] { backend::MapboxManager::initialise(); },
        [] { backend::FirebaseProvider::initialise(); },
        // The identity service here verifies numbers without silent pushes: it takes no payload.
        [](const QVariantMap&) { return false; },
    };
    shell::AppDelegate appDelegate(pushNotifications, trafficInspector, platform::UserDefaults::standard(),
                                   std::move(launchServices));
    appDelegate.didFinishLaunching();
    // The session store's failures become alerts for the whole run.
    shell::SignInAlerts signInAlerts(backend::UserStore::sharedInstance());

    shell::QtApplication application;
    QQmlApplicationEngine engine;
    // The app's modules sit at qrc:/Lumra/<Name>.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    shell::SceneDelegate sceneDelegate(
        application, [&engine](shell::AppHostingController& rootViewController) {
            engine.setInitialProperties(
                {{QStringLiteral("controller"), QVariant::fromValue(&rootViewController)}});
            engine.load(QUrl(QStringLiteral("qrc:/Lumra/App/qml/Main.qml")));
        });
    sceneDelegate.sceneWillConnect();

    // The window's activation is the scene's: every time it becomes active again.
    QObject::connect(
        &app, &QGuiApplication::applicationStateChanged, &sceneDelegate,
        [&sceneDelegate, previous = Qt::ApplicationInactive](Qt::ApplicationState state) mutable {
            if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive) {
                if (previous == Qt::ApplicationHidden || previous == Qt::ApplicationSuspended)
                    platform::NotificationCenter::defaultCenter().post(
                        shell::ApplicationNotification::willEnterForeground);
                platform::NotificationCenter::defaultCenter().post(
                    shell::ApplicationNotification::didBecomeActive);
                sceneDelegate.sceneDidBecomeActive();
            }
            previous = state;
        });
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        platform::NotificationCenter::defaultCenter().post(shell::ApplicationNotification::didBecomeActive);
        sceneDelegate.sceneDidBecomeActive();
    }
    return app.exec();
}

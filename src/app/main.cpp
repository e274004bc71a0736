#include "app/map_presentation_screen.h"
#include "backend/analytics_manager.h"
#include "backend/crash_reporting_manager.h"
#include "backend/firebase_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/lumra_location_manager.h"
#include "backend/mapbox_manager.h"
#include "backend/network_manager.h"
#include "backend/reachability_service.h"
#include "backend/user_store.h"
#include "kit/bundle.h"
#include "kit/lumra_font.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_color.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/reachability_network_availability.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#endif
#include "platform/console_push_notifications.h"
#include "platform/event_loop_scheduler.h"
#include "platform/linux_reachability.h"
#include "platform/notification_center.h"
#include "platform/qt_location_source.h"
#include "platform/secret_store.h"
#include "platform/system_device_info.h"
#include "platform/user_defaults.h"
#include "shell/app_container.h"
#include "shell/app_delegate.h"
#include "shell/app_hosting_controller.h"
#include "shell/application.h"
#include "shell/application_notifications.h"
#include "shell/scene_delegate.h"
#include "shell/sign_in_alerts.h"
#include "shell/traffic_inspector.h"
#include "shell/web_pages.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// The app's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_AppPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)

int main(int argc, char* argv[])
{
    // The web engine must be prepared before the application object exists.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize();
    shell::WebPages::setWebEngineAvailable(true);
#endif

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));

    // The composition root: each process-wide object is made here, below what uses it, handed what it
    // uses, and installed where callers reach it by sharedInstance(). Each lives until main returns.

    // Platform: the main loop's scheduler and the user defaults.
    platform::EventLoopScheduler mainLoop;
    rx::ScopedMainScheduler installMainLoop(mainLoop);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The secrets are opened before anything else runs on the loop: it may wait a moment for the
    // desktop's keyring.
    platform::SecretStore::standard();

    // Kit: the bundled fonts and the appearance. Qt here cannot read the system's light or dark
    // appearance, so the environment gives it.
    kit::LumraFont::registerBundledFonts();
    if (qEnvironmentVariable("LUMRA_APPEARANCE") == QLatin1String("dark"))
        kit::KitTheme::sharedInstance().setAppearance(kit::Appearance::dark);

    // Launch: the outside services, in the app delegate's order; the identity service among them.
    platform::ConsolePushNotifications pushNotifications;
    shell::ConsoleTrafficInspector trafficInspector;
    shell::AppDelegate appDelegate(
        pushNotifications, trafficInspector, defaults,
        shell::AppDelegate::LaunchServices{
            [] { backend::CrashReportingManager::initialise(kit::LumraUIColor::blue().light); },
            [] { backend::MapboxManager::initialise(); },
            [] { backend::FirebaseProvider::initialise(); },
            // The identity service here verifies numbers without silent pushes: it takes no payload.
            [](const QVariantMap&) { return false; },
        });
    appDelegate.didFinishLaunching();

    // Backend: analytics; the identity provider over the configured service; the session over the
    // provider; the API client over the session; the launch configuration, whose fetch starts at once;
    // the device position.
    backend::AnalyticsManager analytics;
    backend::AnalyticsManager::setSharedInstance(&analytics);
    const auto identity = backend::FirebaseProvider::create(backend::FirebaseProvider::configuredService());
    backend::FirebaseProvider::setSharedInstance(identity);
    backend::UserStore userStore(identity, defaults);
    backend::UserStore::setSharedInstance(&userStore);
    backend::NetworkManager networkManager(nullptr, std::nullopt, userStore, identity,
                                           std::make_shared<platform::SystemDeviceInfo>(defaults));
    backend::NetworkManager::setSharedInstance(&networkManager);
    backend::LaunchConfigurationStore launchConfigurationStore(
        networkManager, kit::Bundle::versionNumberString(), kit::Bundle::ciBuildNumber());
    backend::LaunchConfigurationStore::setSharedInstance(&launchConfigurationStore);
    backend::LumraLocationManager locationManager(platform::QtLocationSource::createDefault());
    backend::LumraLocationManager::setSharedInstance(&locationManager);

    // The network path: the backend follows it, and the banners of the UI kit read it from there.
    backend::ReachabilityService reachability(std::make_shared<platform::LinuxReachability>());
    backend::ReachabilityService::setSharedInstance(&reachability);
    kit::ReachabilityNetworkAvailability networkAvailability(reachability);
    kit::NetworkAvailability::setShared(&networkAvailability);

    // Shell: the session's failures become alerts for the whole run; then the scene and its window.
    shell::SignInAlerts signInAlerts(userStore);

    shell::QtApplication application;
    // The main screen is the map screen: its stops and parking come from the API client, the puck from
    // the device position, its switches from the launch configuration. It outlives the views the engine
    // makes of it.
    app::MapPresentationScreen mainScreen(app::MapPresentationScreen::Services{
        networkManager, locationManager, map::MapStore::Configuration(launchConfigurationStore),
        identity->service(), defaults, userStore, launchConfigurationStore,
        kit::LumraStaticContent::isLumraFlavour()});
    app::MapPresentationScreen::setSharedInstance(&mainScreen);
    QQmlApplicationEngine engine;
    // The app's modules sit at qrc:/Lumra/<Name>.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    shell::SceneDelegate sceneDelegate(
        application, mainScreen, [&engine](shell::AppHostingController& rootViewController) {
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

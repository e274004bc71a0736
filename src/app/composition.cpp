#include "app/composition.h"

#include "app/analytics_screen_states.h"
#include "app/map_presentation_screen.h"
#include "app/reachability_network_availability.h"
#include "backend/analytics_manager.h"
#include "backend/crash_reporting_manager.h"
#include "backend/http_identity_service.h"
#include "backend/identity_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/lumra_api.h"
#include "backend/lumra_location_manager.h"
#include "backend/map_access.h"
#include "backend/network_manager.h"
#include "backend/reachability_service.h"
#include "backend/social_analytics_application.h"
#include "backend/user_store.h"
#include "cards/card_presentation_store.h"
#include "favourites/favourite_manager.h"
#include "guidance/location_batch_manager.h"
#include "guidance/turn_by_turn_map_services.h"
#include "guidance/turn_by_turn_store_factory.h"
#include "kit/bundle.h"
#include "kit/lumra_font.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_color.h"
#include "kit/lumra_user_defaults.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/keyboard_notifications.h"
#include "kit/ui/keyboard_observer.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/list_appearance.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "kit/ui/system_maps_app.h"
#include "map/legend_services.h"
#include "model/answer_memory.h"
#include "platform/bug_reporting.h"
#include "platform/console_analytics.h"
#include "platform/console_push_notifications.h"
#include "platform/desktop_url_opener.h"
#include "platform/environment_secrets.h"
#include "platform/event_loop_scheduler.h"
#include "platform/in_app_messaging.h"
#include "platform/keyring_or_file_secret_store.h"
#include "platform/linux_reachability.h"
#include "platform/location_stream.h"
#include "platform/memory_secret_store.h"
#include "platform/notification_center.h"
#include "platform/qt_location_source.h"
#include "platform/qt_speech_synthesizer.h"
#include "platform/secret_store.h"
#include "platform/settings_user_defaults.h"
#include "platform/silent_haptic_feedback.h"
#include "platform/system_clock.h"
#include "platform/system_device_info.h"
#include "platform/user_defaults.h"
#include "shell/analytics.h"
#include "shell/app_container.h"
#include "shell/app_container_view_state.h"
#include "shell/app_delegate.h"
#include "shell/app_hosting_controller.h"
#include "shell/application.h"
#include "shell/application_notifications.h"
#include "shell/bug_reporter.h"
#include "shell/in_app_messenger.h"
#include "shell/scene_delegate.h"
#include "shell/shell_theme.h"
#include "shell/sign_in_actions.h"
#include "shell/sign_in_alerts.h"
#include "shell/timers.h"
#include "shell/traffic_inspector.h"
#include "shell/web_pages.h"
#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "stops/timetable_step_actions.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>

namespace app {

namespace {

// A secret service that answers at all answers within this; a locked keyring asks its user later,
// and its answer is still taken then.
constexpr std::chrono::milliseconds kKeyringWait{5000};

// The desktop's keyring once it answers and keeps what it is given, and until then or without one a
// file readable only by the user in the app's data folder. Under Qt's test mode a store in memory, so
// that tests never reach the desktop's keyring.
std::shared_ptr<platform::SecretStore> appSecretStore(const platform::Clock& clock)
{
    if (QStandardPaths::isTestModeEnabled())
        return std::make_shared<platform::MemorySecretStore>();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    std::shared_ptr<platform::KeyringOrFileSecretStore> store =
        platform::KeyringOrFileSecretStore::forDesktop(QCoreApplication::applicationName(),
                                                       folder + QStringLiteral("/Secrets.json"),
                                                       rx::Scheduler::main(), kKeyringWait, clock);
    // A keyring save still under way when the app quits would otherwise be lost with the process.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [chosen = std::weak_ptr(store)] {
        if (auto kept = chosen.lock())
            kept->keepUnconfirmedInFile();
    });
    return store;
}

} // namespace

Composition::Composition()
    : Composition(Options{})
{
}

Composition::Composition(Options options)
{
    // Platform: the main loop's scheduler and the user defaults.
    m_mainLoop = std::make_unique<platform::EventLoopScheduler>();
    m_installMainLoop = std::make_unique<rx::ScopedMainScheduler>(*m_mainLoop);
    // The parser gives the memory of large answers back once the main loop has been quiet a while.
    m_answerMemoryRelease = std::make_unique<model::json::ScopedReleaseHook>(
        [&loop = *m_mainLoop](std::chrono::milliseconds quiet, std::function<void()> release) {
            return loop.postAfter(quiet, std::move(release));
        });
    if (!options.clock)
        m_systemClock = std::make_unique<platform::SystemClock>();
    const platform::Clock& clock = options.clock ? *options.clock : *m_systemClock;
    // Every key the app keeps there: a damaged file keeps them under a damaged section line.
    const QStringList settingKeys = {
        QLatin1String(shell::AppContainerViewState::hasSeenWalkthroughKey),
        favourites::FavouriteManager::unsavedKey,
        QLatin1String(backend::FirebaseProvider::verificationIdKey),
        kit::LumraUserDefaults::showPulseKey,
        kit::LumraUserDefaults::isShownParkingLegendKey,
        kit::LumraUserDefaults::isAppOpenAtLeastOneKey,
        QLatin1String(backend::HttpIdentityService::sessionKey),
        guidance::LocationBatchManager::storageKey,
        QLatin1String(cards::CardPresentationStore::recentSearchItemsKey),
        QLatin1String(backend::UserStore::guestUserKey),
        platform::SystemDeviceInfo::vendorIdentifierKey,
        QLatin1String(shell::AppDelegate::versionBuildKey),
    };
    m_defaults = std::make_unique<platform::SettingsUserDefaults>(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/UserDefaults.ini"),
        clock, settingKeys);
    platform::UserDefaults& defaults = *m_defaults;
    // The secrets: the desktop's keyring is asked when a secret is first needed, and nothing waits on it.
    m_secrets = options.secrets ? std::move(options.secrets) : appSecretStore(clock);
    platform::SecretStore& secrets = *m_secrets;
    // The app's notices (sign-in ends, the window's activation, the keyboard).
    m_notifications = std::make_unique<platform::NotificationCenter>();
    platform::NotificationCenter& notifications = *m_notifications;
    // The on-screen keyboard, as the input method reports it, posted there; the screens' observer takes
    // its frame once it has shown, the sign-in flow's as it is about to.
    m_keyboardNotices =
        std::make_unique<kit::KeyboardNotifications>(QGuiApplication::inputMethod(), notifications);
    m_keyboard = std::make_unique<kit::KeyboardObserver>(false, notifications);
    m_signInKeyboard = std::make_unique<kit::KeyboardObserver>(true, notifications);
    // The device's facilities: addresses handed out, speech and haptics.
    m_urlOpener = options.urlOpener ? options.urlOpener : std::make_shared<platform::DesktopUrlOpener>();
    m_speech = options.speech ? options.speech : std::make_shared<platform::QtSpeechSynthesizer>();
    m_mapsApp = kit::SystemMapsApp::viaUrlOpener(*m_urlOpener);
    m_haptics = std::make_unique<platform::SilentHapticFeedback>();

    // The device as the outside services, the settings page and the API client read it, over the app's
    // defaults.
    m_deviceInfo = std::make_shared<platform::SystemDeviceInfo>(defaults);
    // The outside services' clients: the console's stand-ins.
    m_appMeasurement = std::make_unique<platform::ConsoleAppMeasurement>();
    m_marketingAnalytics = std::make_unique<platform::ConsoleMarketingAnalytics>();
    m_socialNetworkAnalytics = std::make_unique<platform::ConsoleSocialNetworkAnalytics>();
    m_bugReporting = std::make_unique<platform::ConsoleBugReporting>();
    m_inAppMessaging = std::make_unique<platform::ConsoleInAppMessaging>();
    m_launchMeasurement = std::make_unique<backend::FirebaseClient>(*m_appMeasurement);

    // Kit: the bundled fonts.
    kit::LumraFont::registerEditionFonts();

    // The backend's address, when the caller gives another than the build's.
    if (!options.apiBase.isEmpty())
        backend::LumraApi::setBaseUrlOverride(options.apiBase.toString());

    // Launch: the outside services, in the app delegate's order; the identity service among them.
    m_pushNotifications = std::make_unique<platform::ConsolePushNotifications>();
    m_trafficInspector = std::make_unique<shell::ConsoleTrafficInspector>();
    m_appDelegate = std::make_unique<shell::AppDelegate>(
        *m_pushNotifications, *m_trafficInspector, defaults,
        shell::AppDelegate::LaunchServices{
            [this] {
                backend::CrashReportingManager::initialise(
                    *m_bugReporting, QString(EnvironmentSecrets::BugReportingAccessToken),
                    kit::LumraUIColor::blue().light);
            },
            [] { backend::MapboxManager::initialise(); },
            [this, identityBase = options.identityBase, defaults = &defaults, secrets = &secrets] {
                auto configuration = backend::FirebaseProvider::Configuration::build();
                if (!identityBase.isEmpty())
                    configuration.serviceBase = identityBase;
                m_identityService = backend::FirebaseProvider::initialise(configuration, *defaults, *secrets);
            },
            // The identity service here verifies numbers without silent pushes: it takes no payload.
            [](const QVariantMap&) { return false; },
            m_launchMeasurement.get(),
        });
    m_appDelegate->didFinishLaunching();

    // Backend: analytics; the identity provider over the configured service; the session over the
    // provider; the API client over the session; the launch configuration, whose fetch starts at once;
    // the device position.
    m_socialNetworkApplication =
        std::make_unique<backend::SocialNetworkApplicationDelegate>(*m_socialNetworkAnalytics);
    m_analytics = backend::AnalyticsManager::withBuildSettings(*m_marketingAnalytics, *m_deviceInfo,
                                                               *m_socialNetworkApplication,
                                                               *m_socialNetworkAnalytics, *m_appMeasurement);
    m_identity = backend::FirebaseProvider::create(m_identityService, defaults);
    m_userStore = std::make_unique<backend::UserStore>(m_identity, defaults, &notifications);
    m_networkManager = std::make_unique<backend::NetworkManager>(nullptr, std::nullopt, *m_userStore,
                                                                 m_identity, m_deviceInfo, clock);
    m_launchConfigurationStore = std::make_unique<backend::LaunchConfigurationStore>(
        *m_networkManager, kit::Bundle::versionNumberString(), kit::Bundle::ciBuildNumber());
    std::shared_ptr<platform::LocationSource> locationSource = std::move(options.locationSource);
    if (!locationSource)
        locationSource = platform::QtLocationSource::createDefault();
    // The one position stream: the location service, the map's marker and guidance all follow it.
    m_locationManager = std::make_unique<backend::LumraLocationManager>(
        std::make_shared<platform::LocationStream>(std::move(locationSource)), m_analytics.get());

    // The network path: the backend follows it, and the banners of the UI kit read it from there.
    std::shared_ptr<platform::Reachability> reachability = std::move(options.reachability);
    if (!reachability)
        reachability = std::make_shared<platform::LinuxReachability>();
    m_reachability = std::make_unique<backend::ReachabilityService>(std::move(reachability));
    m_networkAvailability = std::make_unique<ReachabilityNetworkAvailability>(*m_reachability);

    // The app's alert and modal requests, made before anything that sends or receives them.
    m_alerts = std::make_unique<kit::LumraAlert>(*m_urlOpener);
    m_modals = std::make_unique<kit::ModalPresenter>();

    // The uploader of guidance's position batches, retrying at the configured interval as it stands now.
    m_locationBatchManager = std::make_unique<guidance::LocationBatchManager>(
        *m_networkManager, defaults, notifications,
        std::chrono::milliseconds(
            qint64(guidance::TurnByTurnStoreFactory::tunables(*m_launchConfigurationStore)
                       .positionRecordingBatchIntervalSec *
                   1000)));

    // Guidance's map views are made by QML: the guidance slot hands each the device position, the launch
    // configuration's tunables as they stand at each read, and the window's activity.
    platform::LocationStream* positions = m_locationManager->positionStream().get();
    m_guidanceMap = std::make_unique<guidance::TurnByTurnMapServices>(
        [positions, configuration = m_launchConfigurationStore.get(), alerts = m_alerts.get(),
         opener = m_urlOpener.get(), notices = &notifications] {
            return guidance::LumraTbTNavigationController::Services{
                .positions = *positions,
                .tunables =
                    [configuration] { return guidance::TurnByTurnStoreFactory::tunables(*configuration); },
                .applicationActive =
                    [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
                .notifications = notices,
                .alerts = alerts,
                .urlOpener = opener,
            };
        });

    // Shell: the session's failures become alerts for the whole run; then the scene and its window.
    m_signInAlerts = std::make_unique<shell::SignInAlerts>(*m_userStore, *m_alerts);

    m_application = std::make_unique<shell::QtApplication>();

    // The device's facilities for the kit's objects that QML makes, handed down by the screens that show
    // them; their screen states go to analytics.
    m_screenStates = std::make_unique<AnalyticsScreenStates>(*m_analytics);
    m_deviceFacilities = std::make_unique<kit::DeviceFacilities>(*m_urlOpener, *m_haptics, *m_screenStates);
    makeViewServices(options.webEngineAvailable);

    // --- The main screen ---
    // The map screen: its stops, their details and departures, and parking come from the API client, the puck
    // from the device position, its switches from the launch configuration. It outlives the views the engine
    // makes of it.
    MapPresentationScreen::Services screen{
        .mapData = *m_networkManager,
        .placeSearch = *m_networkManager,
        .location = *m_locationManager,
        .stopDetails = *m_networkManager,
        .departures = *m_networkManager,
        .departuresConfiguration = *m_launchConfigurationStore,
        .timetables = *m_networkManager,
        .configuration = map::MapStore::Configuration(*m_launchConfigurationStore),
        .identity = m_identity->service(),
        .authentication = *m_identity,
        .messaging = *m_inAppMessaging,
        .bugReporting = *m_bugReporting,
        .device = *m_deviceInfo,
        .defaults = defaults,
        .clock = clock,
        .user = *m_userStore,
        .features = *m_launchConfigurationStore,
        .notifications = notifications,
        .isMainEdition = kit::LumraStaticContent::isLumraFlavour(),
        .configurationCompleted = &m_launchConfigurationStore->hasCompletedPublisher(),
        .placesSearch = *m_networkManager,
        .journeySearch = *m_networkManager,
        .guidanceJourneySearch = *m_networkManager,
        .tripFeedback = *m_networkManager,
        .launchConfiguration = *m_launchConfigurationStore,
        .favourites = *m_networkManager,
        .parkingDetails = *m_networkManager,
        .speech = *m_speech,
        .analytics = *m_analytics,
        .locationManager = *m_locationManager,
        .urlOpener = *m_urlOpener,
        .mapsApp = *m_mapsApp,
        .alerts = *m_alerts,
        .modals = *m_modals,
        .network = *m_networkAvailability,
        .facilities = *m_deviceFacilities,
        .departureRows = *m_departureRows,
        .timetableSteps = *m_timetableSteps,
        .webPages = *m_webPages,
        .disruptions = *m_disruptionAlerts,
        .guidanceMap = *m_guidanceMap,
        .keyboard = *m_keyboard,
    };
    m_mainScreen = std::make_unique<MapPresentationScreen>(screen);
    shell::MainScreen& mainScreen = *m_mainScreen;
    // --- end of the main screen ---

    makeQmlSingletons();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The app's modules sit at qrc:/Lumra/<Name>.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The engine hands these out as its singletons.
    kit::KitTheme::installIn(*m_engine, *m_theme);
    kit::ListAppearance::installIn(*m_engine, *m_listAppearance);
    shell::ShellTheme::installIn(*m_engine, *m_shellTheme);
    map::LegendServices::installIn(*m_engine, *m_legends);
    QObject::connect(
        m_engine.get(), &QQmlApplicationEngine::objectCreationFailed, qApp, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    m_sceneDelegate = std::make_unique<shell::SceneDelegate>(
        *m_application, mainScreen,
        shell::SceneDelegate::Services{defaults, *m_launchConfigurationStore, *m_userStore, *m_alerts,
                                       *m_modals, *m_networkAvailability, notifications, *m_inAppMessaging,
                                       shell::RootViewServices{*m_qmlAnalytics, *m_signInActions,
                                                               *m_messenger, *m_bugReporter, *m_webPages,
                                                               *m_timers, *m_signInKeyboard}},
        [engine = m_engine.get(), beforeFirstFrame = std::move(options.beforeFirstFrame)](
            shell::AppHostingController& rootViewController) {
            engine->setInitialProperties(
                {{QStringLiteral("controller"), QVariant::fromValue(&rootViewController)}});
            engine->load(QUrl(QStringLiteral("qrc:/Lumra/App/qml/Main.qml")));
            // The window's first frame is drawn once the loop turns again, with the window's own
            // graphics context, which is made then.
            if (beforeFirstFrame)
                beforeFirstFrame();
        });
    m_sceneDelegate->sceneWillConnect();

    // The window's activation is the scene's: every time it becomes active again.
    shell::SceneDelegate* sceneDelegate = m_sceneDelegate.get();
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, sceneDelegate,
                     [sceneDelegate, &notifications,
                      previous = Qt::ApplicationInactive](Qt::ApplicationState state) mutable {
                         if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive) {
                             if (previous == Qt::ApplicationHidden || previous == Qt::ApplicationSuspended)
                                 notifications.post(shell::ApplicationNotification::willEnterForeground);
                             notifications.post(shell::ApplicationNotification::didBecomeActive);
                             sceneDelegate->sceneDidBecomeActive();
                         }
                         previous = state;
                     });
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        notifications.post(shell::ApplicationNotification::didBecomeActive);
        m_sceneDelegate->sceneDidBecomeActive();
    }
}

Composition::~Composition()
{
    // The window and its views go before what they show, so that no binding reads a root that is gone;
    // then the rest in the reverse order of their making.
    m_engine.reset();
}

// What the views do beyond their own state: the screens hand each view what it uses.
void Composition::makeViewServices(bool webEngineAvailable)
{
    m_qmlAnalytics = std::make_unique<shell::Analytics>(*m_analytics);
    m_messenger = std::make_unique<shell::InAppMessenger>(*m_inAppMessaging);
    m_timers = std::make_unique<shell::Timers>(nullptr);
    m_webPages = std::make_unique<shell::WebPages>(webEngineAvailable, *m_deviceFacilities);
    m_bugReporter = std::make_unique<shell::BugReporter>(*m_bugReporting);
    // The stop card's rows and disruption list report what the user does and ask for modals.
    m_disruptionAlerts = std::make_unique<stops::DisruptionAlerts>(*m_analytics, *m_modals, *m_urlOpener);
    m_departureRows = std::make_unique<stops::DepartureRowPresenter>(*m_analytics, *m_disruptionAlerts);
    m_timetableSteps = std::make_unique<stops::TimetableStepActions>(*m_analytics);
    // The sign-in actions send the app's alert requests.
    m_signInActions = std::make_unique<shell::SignInActions>(*m_alerts, *m_notifications);
}

// What QML reaches by the singletons' create(), made here so that none makes itself on first use and
// installed in the engine once it is made; each goes with the composition, after the engine.
void Composition::makeQmlSingletons()
{
    // The appearance: Qt here cannot read the system's light or dark one, so the environment gives it.
    m_theme = std::make_unique<kit::KitTheme>(nullptr);
    if (qEnvironmentVariable("LUMRA_APPEARANCE") == QLatin1String("dark"))
        m_theme->setAppearance(kit::Appearance::dark);
    m_listAppearance = std::make_unique<kit::ListAppearance>(nullptr);
    m_shellTheme = std::make_unique<shell::ShellTheme>(*m_theme);
    m_legends = std::make_unique<map::LegendServices>(*m_theme, *m_defaults, *m_modals);
}

QQuickWindow* Composition::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

} // namespace app

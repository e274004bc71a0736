#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace platform {
class Clock;
class ConsoleAppMeasurement;
class ConsoleBugReporting;
class ConsoleInAppMessaging;
class ConsoleMarketingAnalytics;
class ConsoleSocialNetworkAnalytics;
class ConsolePushNotifications;
class EventLoopScheduler;
class DeviceInfo;
class HapticFeedback;
class LocationSource;
class NotificationCenter;
class Reachability;
class SecretStore;
class SpeechSynthesizer;
class UrlOpener;
class UserDefaults;
} // namespace platform

namespace rx {
class ScopedMainScheduler;
}

namespace model::json {
class ScopedReleaseHook;
}

namespace backend {
class AnalyticsManager;
class FirebaseClient;
class SocialNetworkApplicationDelegate;
class FirebaseProvider;
class IdentityService;
class LaunchConfigurationStore;
class LumraLocationManager;
class NetworkManager;
class ReachabilityService;
class UserStore;
} // namespace backend

namespace guidance {
class LocationBatchManager;
class TurnByTurnMapServices;
} // namespace guidance

namespace kit {
class DeviceFacilities;
class KeyboardNotifications;
class KeyboardObserver;
class KitTheme;
class ListAppearance;
class LumraAlert;
class ModalPresenter;
class ScreenStateReporter;
class SystemMapsApp;
} // namespace kit

namespace map {
class LegendServices;
}

namespace stops {
class DepartureRowPresenter;
class DisruptionAlerts;
} // namespace stops

namespace shell {
class Analytics;
class AppDelegate;
class BugReporter;
class InAppMessenger;
class ShellTheme;
class Timers;
class WebPages;
class ConsoleTrafficInspector;
class QtApplication;
class SceneDelegate;
class SignInActions;
class SignInAlerts;
} // namespace shell

namespace stops {
class DepartureRowPresenter;
class DisruptionAlerts;
class TimetableStepActions;
} // namespace stops

namespace app {

class MapPresentationScreen;
class ReachabilityNetworkAvailability;

// The composition root: each process-wide object is made here, below what uses it, and handed to what
// uses it; the QML singletons that hold state are installed for the engines. Then the window opens. Each
// lives as long as the composition. The application object must exist first; the caller runs its loop.
class Composition {
public:
    // What a caller other than the app may put in place of the app's own.
    struct Options {
        // The device position; null: the platform's source (or the NMEA log that LUMRA_NMEA_LOG names).
        std::shared_ptr<platform::LocationSource> locationSource;
        // The engine that speaks guidance prompts, one for the process; null: the platform's (Qt
        // TextToSpeech).
        std::shared_ptr<platform::SpeechSynthesizer> speech;
        // Takes the addresses the app hands out (browser, mail, dialler, maps); null: the desktop's.
        std::shared_ptr<platform::UrlOpener> urlOpener;
        // The network-path monitor; null: the machine's own.
        std::shared_ptr<platform::Reachability> reachability;
        // The device's clock, zone and locale (not owned); null: the machine's.
        const platform::Clock* clock = nullptr;
        // Where the secrets are kept; null: the desktop's keyring, with a private file until it answers.
        std::shared_ptr<platform::SecretStore> secrets;

        // The backend's API base and the identity service's address; empty: the build's.
        QUrl apiBase;
        QUrl identityBase;

        // Whether the web engine was set up before the application object: the web-page sheet then
        // shows pages.
        bool webEngineAvailable = false;

        // Runs once when the window is made, before its first frame (the web engine's shared context
        // goes in place).
        std::function<void()> beforeFirstFrame;
    };

    Composition();
    explicit Composition(Options options);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    QQmlApplicationEngine& engine() { return *m_engine; }
    // The app's window; null until the engine has made it (or when it could not).
    QQuickWindow* window() const;

private:
    void makeViewServices(bool webEngineAvailable);
    void makeQmlSingletons();

    // Platform
    std::unique_ptr<platform::Clock> m_systemClock;
    std::unique_ptr<platform::EventLoopScheduler> m_mainLoop;
    std::unique_ptr<rx::ScopedMainScheduler> m_installMainLoop;
    std::unique_ptr<model::json::ScopedReleaseHook> m_answerMemoryRelease;
    std::shared_ptr<platform::UrlOpener> m_urlOpener;
    std::unique_ptr<kit::SystemMapsApp> m_mapsApp;
    std::unique_ptr<platform::HapticFeedback> m_haptics;
    // Every guidance speaks through this one: two engines alive at once are not safe.
    std::shared_ptr<platform::SpeechSynthesizer> m_speech;
    std::shared_ptr<platform::DeviceInfo> m_deviceInfo;
    std::unique_ptr<platform::NotificationCenter> m_notifications;
    // The on-screen keyboard's notices, and the observers of its frame: the screens' and the sign-in flow's.
    std::unique_ptr<kit::KeyboardNotifications> m_keyboardNotices;
    std::unique_ptr<kit::KeyboardObserver> m_keyboard;
    std::unique_ptr<kit::KeyboardObserver> m_signInKeyboard;
    std::unique_ptr<platform::UserDefaults> m_defaults;
    std::shared_ptr<platform::SecretStore> m_secrets;
    // The outside services' clients.
    std::unique_ptr<platform::ConsoleAppMeasurement> m_appMeasurement;
    std::unique_ptr<platform::ConsoleMarketingAnalytics> m_marketingAnalytics;
    std::unique_ptr<platform::ConsoleSocialNetworkAnalytics> m_socialNetworkAnalytics;
    std::unique_ptr<platform::ConsoleBugReporting> m_bugReporting;
    std::unique_ptr<platform::ConsoleInAppMessaging> m_inAppMessaging;
    // The app delegate's reports, made before the analytics manager.
    std::unique_ptr<backend::FirebaseClient> m_launchMeasurement;

    // Launch
    std::unique_ptr<platform::ConsolePushNotifications> m_pushNotifications;
    std::unique_ptr<shell::ConsoleTrafficInspector> m_trafficInspector;
    std::unique_ptr<shell::AppDelegate> m_appDelegate;

    // Backend
    std::unique_ptr<backend::SocialNetworkApplicationDelegate> m_socialNetworkApplication;
    std::unique_ptr<backend::AnalyticsManager> m_analytics;
    // Configured at launch, by the app delegate's order.
    std::shared_ptr<backend::IdentityService> m_identityService;
    std::shared_ptr<backend::FirebaseProvider> m_identity;
    std::unique_ptr<backend::UserStore> m_userStore;
    std::unique_ptr<backend::NetworkManager> m_networkManager;
    std::unique_ptr<backend::LaunchConfigurationStore> m_launchConfigurationStore;
    std::unique_ptr<backend::LumraLocationManager> m_locationManager;
    std::unique_ptr<backend::ReachabilityService> m_reachability;
    std::unique_ptr<ReachabilityNetworkAvailability> m_networkAvailability;

    // The app's alert and modal requests: every sender and the window's controller are handed these.
    std::unique_ptr<kit::LumraAlert> m_alerts;
    std::unique_ptr<kit::ModalPresenter> m_modals;

    // Sends the positions recorded during guidance, for the whole run.
    std::unique_ptr<guidance::LocationBatchManager> m_locationBatchManager;
    // What each guidance map's controller is made with, handed down by the guidance slot.
    std::unique_ptr<guidance::TurnByTurnMapServices> m_guidanceMap;

    // Shell
    std::unique_ptr<shell::SignInAlerts> m_signInAlerts;
    std::unique_ptr<shell::QtApplication> m_application;

    // The device's facilities for the kit's objects that QML makes, handed down by the screens.
    std::unique_ptr<kit::ScreenStateReporter> m_screenStates;
    std::unique_ptr<kit::DeviceFacilities> m_deviceFacilities;

    // What the views do beyond their own state, handed down by the screens that show them.
    std::unique_ptr<shell::Analytics> m_qmlAnalytics;
    std::unique_ptr<shell::InAppMessenger> m_messenger;
    std::unique_ptr<shell::Timers> m_timers;
    std::unique_ptr<shell::WebPages> m_webPages;
    std::unique_ptr<shell::BugReporter> m_bugReporter;
    std::unique_ptr<stops::DisruptionAlerts> m_disruptionAlerts;
    std::unique_ptr<stops::DepartureRowPresenter> m_departureRows;
    std::unique_ptr<stops::TimetableStepActions> m_timetableSteps;
    std::unique_ptr<shell::SignInActions> m_signInActions;

    // --- The main screen ---
    std::unique_ptr<MapPresentationScreen> m_mainScreen;
    // --- end of the main screen ---

    // --- The QML singletons that hold state; the themes first, for what follows them ---
    std::unique_ptr<kit::KitTheme> m_theme;
    std::unique_ptr<kit::ListAppearance> m_listAppearance;
    std::unique_ptr<shell::ShellTheme> m_shellTheme;
    std::unique_ptr<map::LegendServices> m_legends;
    // --- end of the QML singletons ---

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<shell::SceneDelegate> m_sceneDelegate;
};

} // namespace app

#pragma once

#include "rx/cancellable.h"
#include "shell/root_view_services.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace backend {
class LaunchConfigurationStore;
class UserStore;
} // namespace backend

namespace kit {
class LumraAlert;
class ModalPresenter;
class NetworkAvailability;
} // namespace kit

namespace platform {
class InAppMessaging;
class NotificationCenter;
class UserDefaults;
}

namespace shell {

class AppContainer;
class AppContainerViewState;
class AppHostingController;
class Application;
class MainScreen;

// Builds the app's only window: the root state, the root view over the main screen it is given and the
// hosting controller; turns the root state's update request into the forced-update alert; and, in the
// "qorin" and "vesk" editions, configures in-app messaging the first time the app becomes active and
// keeps it told who the user is.
class SceneDelegate : public QObject {
    Q_OBJECT

public:
    // Shows the window whose root is the hosting controller.
    using WindowFactory = std::function<void(AppHostingController& rootViewController)>;

    // What the root state is made over; all must outlive the scene.
    struct Services {
        platform::UserDefaults& defaults;
        backend::LaunchConfigurationStore& launchConfiguration;
        backend::UserStore& user;
        // The app's alert and modal requests, which the window's controller presents, and the network
        // that the root's banner follows.
        kit::LumraAlert& alerts;
        kit::ModalPresenter& modals;
        kit::NetworkAvailability& network;
        // Where the app's activation is posted.
        platform::NotificationCenter& notifications;
        // The in-app messaging service, configured when the app first becomes active (not in the main
        // edition).
        platform::InAppMessaging& messaging;
        // What the root's views are handed.
        RootViewServices views;
    };

    static constexpr int quitDelayMs = 500;

    SceneDelegate(Application& application, MainScreen& mainScreen, Services services,
                  WindowFactory makeWindow, QObject* parent = nullptr);
    ~SceneDelegate() override;

    // The scene set-up; a scene that is not a window scene gets no window.
    void sceneWillConnect(bool isWindowScene = true);
    // Every activation: no badge, and the screen stays awake.
    void sceneDidBecomeActive();
    // The in-app messaging set-up, once for the life of the scene.
    void configIntercom();

    // Made on first use over the scene's stores.
    AppContainerViewState& appContainerViewState();
    AppContainer* appContainer() const { return m_appContainer; }
    AppHostingController* rootViewController() const { return m_rootViewController; }
    bool hasWindow() const { return m_hasWindow; }
    bool isIntercomLoaded() const { return m_isIntercomLoaded; }

private:
    Application& m_application;
    MainScreen& m_mainScreen;
    Services m_services;
    WindowFactory m_makeWindow;
    rx::CancellableSet m_cancellables;
    bool m_isIntercomLoaded = false;
    QPointer<AppContainerViewState> m_appContainerViewState;
    QPointer<AppContainer> m_appContainer;
    QPointer<AppHostingController> m_rootViewController;
    bool m_hasWindow = false;
    std::vector<std::shared_ptr<rx::Cancellable>> m_quits;
};

} // namespace shell

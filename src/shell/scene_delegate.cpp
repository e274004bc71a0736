/*
 * Builds the window's object graph when the scene connects: view state, container, hosting
 * controller and, for a window scene, the window itself. Subscriptions made on the way turn the
 * view state's update request into an alert that can end the process, and the application's
 * activation into the messaging set-up. They are held in one set, which the destructor cancels
 * first.
 */
#include "shell/scene_delegate.h"

#include "backend/user_store.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/lumra_alert.h"
#include "platform/environment_secrets.h"
#include "platform/in_app_messaging.h"
#include "platform/notification_center.h"
#include "rx/scheduler.h"
#include "shell/app_container.h"
#include "shell/app_container_view_state.h"
#include "shell/app_hosting_controller.h"
#include "shell/application.h"
#include "shell/application_notifications.h"

#include <chrono>

namespace shell {

SceneDelegate::SceneDelegate(Application& application, MainScreen& mainScreen, Services services,
                             WindowFactory makeWindow, QObject* parent)
    : QObject(parent)
    , m_application(application)
    , m_mainScreen(mainScreen)
    , m_services(services)
    , m_makeWindow(std::move(makeWindow))
{
}

SceneDelegate::~SceneDelegate()
{
    // Subscriptions end first so that none fires into objects being deleted. The rest goes in
    // reverse order of making: the controller was given the container, and the container was given
    // the view state.
    m_cancellables.cancelAll();
    delete m_rootViewController.data();
    delete m_appContainer.data();
    delete m_appContainerViewState.data();
}

AppContainerViewState& SceneDelegate::appContainerViewState()
{
    // Made on first use, so a caller may ask for it before the scene connects and the container
    // later gets the same object.
    if (!m_appContainerViewState) {
        const bool animatedSplash =
            kit::LumraStaticContent::isQorinFlavour() || kit::LumraStaticContent::isVESKAFlavour();
        m_appContainerViewState = new AppContainerViewState(
            m_services.defaults, m_services.launchConfiguration, m_services.user, animatedSplash);
    }
    return *m_appContainerViewState;
}

void SceneDelegate::sceneWillConnect(bool isWindowScene)
{
    const QPointer<SceneDelegate> weak(this);
    // The Lumra edition does not set up messaging from here; the other editions wait for the first
    // activation.
    if (!kit::LumraStaticContent::isLumraFlavour()) {
        rx::Cancellable activation = m_services.notifications.observe(
            ApplicationNotification::didBecomeActive, [weak](const QVariant&) {
                // The delegate may be gone by the time the posted step runs, so the check sits
                // inside it.
                rx::Scheduler::main().post([weak] {
                    if (weak)
                        weak->configIntercom();
                });
            });
        std::move(activation).storeIn(m_cancellables);
    }

    m_appContainer = new AppContainer(appContainerViewState(), m_mainScreen, m_services.network,
                                      m_services.messaging, m_services.views);
    m_rootViewController = new AppHostingController(m_appContainer, m_services.alerts, m_services.modals);

    if (isWindowScene && m_makeWindow) {
        m_makeWindow(*m_rootViewController);
        m_hasWindow = true;
    }

    appContainerViewState()
        .presentUpdateAlertPublisher()
        .sink([weak, alerts = &m_services.alerts] {
            auto quitLater = [weak] {
                if (!weak)
                    return;
                // Each call gets a slot of its own, so a second request adds another pending quit
                // and leaves the first one's handle in place.
                auto slot = std::make_shared<rx::Cancellable>();
                weak->m_quits.push_back(slot);
                // The timer captures the application itself, not the delegate, so the application
                // must outlive a pending quit.
                Application* application = &weak->m_application;
                *slot = rx::Scheduler::main().postAfter(std::chrono::milliseconds(quitDelayMs),
                                                        [application] { application->terminate(1); });
            };
            alerts->appUpdateAlert(kit::LumraAlert::LumraAlertId::appContainer, quitLater, true);
        })
        .storeIn(m_cancellables);
}

void SceneDelegate::sceneDidBecomeActive()
{
    m_application.setIconBadgeNumber(0);
    m_application.setIdleTimerDisabled(true);
}

void SceneDelegate::configIntercom()
{
    // Activation comes again whenever the app returns to the front; without this flag each return
    // would add another user subscription and register every later change once more.
    if (m_isIntercomLoaded)
        return;
    m_isIntercomLoaded = true;
    platform::InAppMessaging& messaging = m_services.messaging;
    messaging.configure(QString(EnvironmentSecrets::MessagingSecret),
                        QString(EnvironmentSecrets::MessagingAppID));
    // Follows configure, so the service has its keys before a user is registered. A sign-out
    // arrives as an empty user and registers an unidentified one; a user without an email is
    // registered by id alone.
    m_services.user.userPublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([&service = m_services.messaging](const backend::UserStore::OptionalUser& user) {
            if (!user)
                service.registerUnidentifiedUser();
            else if (user->email)
                service.registerIdentifiedUser(user->id, user->email);
            else
                service.registerIdentifiedUser(user->id, std::nullopt);
        })
        .storeIn(m_cancellables);
}

} // namespace shell

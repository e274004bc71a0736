#pragma once

#include "kit/ui/keyboard_observer.h"
#include "kit/ui/lumra_banner_store.h"
#include "rx/cancellable.h"
#include "shell/analytics.h"
#include "shell/app_container_coordinator.h"
#include "shell/app_container_view_state.h"
#include "shell/bug_reporter.h"
#include "shell/in_app_messenger.h"
#include "shell/root_view_services.h"
#include "shell/sign_in_actions.h"
#include "shell/timers.h"
#include "shell/web_pages.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace platform {
class InAppMessaging;
}

namespace shell {

class MainScreen;

// The root of the window: it chooses the one screen that fills the window from the root state and the
// edition (the main screen the composition root plugs in once the first-run screens are done), lays
// the sign-in flow over it, turns a failed launch into the error banner with its retry, and waits for
// the in-app messenger in the editions that have it. AppContainerView draws it.
class AppContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene set-up makes the root")
    Q_PROPERTY(shell::AppContainerViewState* viewState READ viewState CONSTANT)
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore CONSTANT)
    Q_PROPERTY(Screen screen READ screen NOTIFY contentRebuilt)
    // The main screen's view, shown for the MapScreen choice.
    Q_PROPERTY(QUrl mainScreenView READ mainScreenView CONSTANT)
    Q_PROPERTY(QVariantMap mainScreenViewProperties READ mainScreenViewProperties CONSTANT)
    Q_PROPERTY(QList<QUrl> mainScreenViewsShownFirst READ mainScreenViewsShownFirst CONSTANT)
    // The state of the sign-in overlay while it is laid over the screen, else null.
    Q_PROPERTY(shell::SignInViewState* signInOverlay READ signInOverlay NOTIFY contentRebuilt)
    Q_PROPERTY(bool isOnboardingShown READ isOnboardingShown NOTIFY contentRebuilt)
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY contentRebuilt)
    // What the root view hands down to the screens it shows.
    Q_PROPERTY(shell::Analytics* analytics READ analytics CONSTANT)
    Q_PROPERTY(shell::SignInActions* signInActions READ signInActions CONSTANT)
    Q_PROPERTY(shell::InAppMessenger* messenger READ messenger CONSTANT)
    Q_PROPERTY(shell::BugReporter* bugReporter READ bugReporter CONSTANT)
    Q_PROPERTY(shell::WebPages* webPages READ webPages CONSTANT)
    Q_PROPERTY(shell::Timers* timers READ timers CONSTANT)
    Q_PROPERTY(kit::KeyboardObserver* signInKeyboard READ signInKeyboard CONSTANT)

public:
    enum class Screen {
        StaticSplash,
        AnimatedSplash,
        AnimatedQorinSplash,
        Walkthrough,
        UserOnboarding,
        MapScreen,
        LoadingPage,
    };
    Q_ENUM(Screen)

    using Animation = AppContainerCoordinator::Animation;

    static constexpr int messengerWaitMs = 5000;

    // network: what the root's own banner follows when the main screen has none; messaging: whose window
    // the root closes as the app comes up; views: what its views are handed. All must outlive the root.
    AppContainer(AppContainerViewState& viewState, MainScreen& mainScreen, kit::NetworkAvailability& network,
                 platform::InAppMessaging& messaging, const RootViewServices& views,
                 QObject* parent = nullptr);
    ~AppContainer() override;

    AppContainerViewState* viewState() const { return &m_viewState; }
    kit::LumraBannerStore* alertStore() const { return m_alertStore; }
    const Animation& cardAnimation() const { return m_cardAnimation; }
    AppContainerCoordinator& coordinator() const { return *m_coordinator; }
    MainScreen& mainScreen() const { return m_mainScreen; }
    QUrl mainScreenView() const;
    QVariantMap mainScreenViewProperties() const;
    QList<QUrl> mainScreenViewsShownFirst() const;

    Screen screen() const { return m_screen; }
    SignInViewState* signInOverlay() const { return m_signInOverlay; }
    bool isOnboardingShown() const { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown);
    int rebuildCount() const { return m_rebuildCount; }
    Analytics* analytics() const { return &m_views.analytics; }
    SignInActions* signInActions() const { return &m_views.signInActions; }
    InAppMessenger* messenger() const { return &m_views.messenger; }
    BugReporter* bugReporter() const { return &m_views.bugReporter; }
    WebPages* webPages() const { return &m_views.webPages; }
    Timers* timers() const { return &m_views.timers; }
    kit::KeyboardObserver* signInKeyboard() const { return &m_views.signInKeyboard; }

    // The root came on screen: the one-shot wait for the in-app messenger starts (once).
    Q_INVOKABLE void rootShown();

Q_SIGNALS:
    // After the content was chosen again.
    void contentRebuilt();

private:
    void rebuild();
    Screen chooseScreen() const;
    void messengerTick();
    void showLaunchErrorBanner(const AppContainerViewState::OptionalError& error);
    void presentLaunchErrorBanner();
    void retryLaunch();
    void bannerChanged();

    AppContainerViewState& m_viewState;
    MainScreen& m_mainScreen;
    platform::InAppMessaging& m_messaging;
    const RootViewServices m_views;
    Animation m_cardAnimation;
    bool m_isOnboardingShown = false;
    bool m_isLumra = false;
    bool m_isQorin = false;
    AppContainerCoordinator* m_coordinator = nullptr;
    kit::LumraBannerStore* m_alertStore = nullptr;

    Screen m_screen = Screen::LoadingPage;
    SignInViewState* m_signInOverlay = nullptr;
    int m_rebuildCount = 0;

    bool m_timerStarted = false;
    rx::Cancellable m_timer;
    // A failed launch whose banner must stay up until its retry runs or the launch succeeds.
    bool m_launchFailed = false;
    AppContainerViewState::OptionalError m_launchError;
    bool m_bannerCheckPending = false;
    rx::CancellableSet m_cancellables;
};

} // namespace shell

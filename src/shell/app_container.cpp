/*
 * Keeps the window's content in step with the root state. Changes of that state, of the banner or
 * of the root's onboarding flag lead to rebuild(), which works out the screen and the sign-in
 * overlay afresh and emits contentRebuilt() so that the view reads them again. A launch failure is
 * remembered apart from the banner that shows it, so the banner can be put back if something
 * replaces it. The one-shot timer and the messenger's window events raise the onboarding flags
 * that let the other editions leave the loading page.
 */
#include "shell/app_container.h"

#include "backend/launch_configuration_store.h"
#include "kit/lumra_static_content.h"
#include "platform/in_app_messaging.h"
#include "rx/scheduler.h"
#include "shell/main_screen.h"

#include <QPointer>

#include <any>
#include <chrono>

namespace shell {

AppContainer::AppContainer(AppContainerViewState& viewState, MainScreen& mainScreen,
                           kit::NetworkAvailability& network, platform::InAppMessaging& messaging,
                           const RootViewServices& views, QObject* parent)
    : QObject(parent)
    , m_viewState(viewState)
    , m_mainScreen(mainScreen)
    , m_messaging(messaging)
    , m_views(views)
    , m_cardAnimation{QEasingCurve::InQuad, 300}
    , m_isOnboardingShown(false)
    , m_isLumra(kit::LumraStaticContent::isLumraFlavour())
    , m_isQorin(kit::LumraStaticContent::isQorinFlavour())
{
    m_coordinator = new AppContainerCoordinator(viewState, m_cardAnimation, this);
    m_alertStore = m_mainScreen.alertStore();
    // The main screen's banner store is shared when it has one; otherwise the root makes its own
    // as a child. This must come before the connections below, which use the pointer.
    if (!m_alertStore)
        m_alertStore =
            new kit::LumraBannerStore(false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network, this);
    // Set directly, since the setter could rebuild before the set-up is done; the rebuild() at the
    // end takes the value in.
    m_isOnboardingShown = m_mainScreen.isOnboardingShown();

    // Any change of the root state or of the banner chooses the content again.
    for (auto signal :
         {&AppContainerViewState::showStaticSplashChanged, &AppContainerViewState::showAnimatedSplashChanged,
          &AppContainerViewState::showWalkthroughChanged, &AppContainerViewState::showUserOnboardingChanged,
          &AppContainerViewState::showSignInChanged, &AppContainerViewState::signInViewStateChanged})
        connect(&viewState, signal, this, &AppContainer::rebuild);
    connect(m_alertStore, &kit::LumraBannerStore::isShowBannerChanged, this, &AppContainer::rebuild);
    connect(m_alertStore, &kit::LumraBannerStore::bannerDataChanged, this, &AppContainer::rebuild);
    connect(m_alertStore, &kit::LumraBannerStore::isShowBannerChanged, this, &AppContainer::bannerChanged);
    connect(m_alertStore, &kit::LumraBannerStore::bannerDataChanged, this, &AppContainer::bannerChanged);
    // A launch that went through needs no banner kept up.
    connect(&viewState, &AppContainerViewState::showStaticSplashChanged, this, [this] {
        if (!m_viewState.showStaticSplash())
            m_launchFailed = false;
    });

    const QPointer<AppContainer> weak(this);
    viewState.presentErrorAlertPublisher()
        .sink([weak](const AppContainerViewState::OptionalError& error) {
            if (weak)
                weak->showLaunchErrorBanner(error);
        })
        .storeIn(m_cancellables);
    // The messenger's notifications are taken on the thread that posts them.
    m_messaging
        .observeWindow([weak](platform::MessengerWindowEvent event) {
            if (!weak)
                return;
            // The two events raise different flags. WillShow marks the main screen's flag, which
            // by itself causes no rebuild; WillHide raises the root's own flag and rebuilds at
            // once if it was down.
            if (event == platform::MessengerWindowEvent::WillShow)
                weak->m_mainScreen.setIsOnboardingShown(true);
            else if (event == platform::MessengerWindowEvent::WillHide)
                weak->setIsOnboardingShown(true);
        })
        .storeIn(m_cancellables);

    rebuild();
}

AppContainer::~AppContainer()
{
    // The QPointer guards clear only in ~QObject, after this class's members are gone, so the
    // subscriptions are ended first.
    m_cancellables.cancelAll();
}

QUrl AppContainer::mainScreenView() const
{
    return m_mainScreen.view();
}

QVariantMap AppContainer::mainScreenViewProperties() const
{
    return m_mainScreen.viewProperties();
}

QList<QUrl> AppContainer::mainScreenViewsShownFirst() const
{
    return m_mainScreen.viewsShownFirst();
}

void AppContainer::setIsOnboardingShown(bool shown)
{
    // Whichever of the timer and WillHide comes second stops here and causes no further rebuild.
    if (m_isOnboardingShown == shown)
        return;
    m_isOnboardingShown = shown;
    rebuild();
}

void AppContainer::rebuild()
{
    m_screen = chooseScreen();
    m_signInOverlay = m_viewState.showSignIn() ? m_viewState.signInViewState() : nullptr;
    ++m_rebuildCount;
    Q_EMIT contentRebuilt();
}

AppContainer::Screen AppContainer::chooseScreen() const
{
    const auto& state = m_viewState;
    // The order of the tests is the priority: with both splash flags up, the Lumra edition shows
    // the static one, while the others pass over it and show an animated one.
    if (m_isLumra && state.showStaticSplash())
        return Screen::StaticSplash;
    if (state.showAnimatedSplash()) {
        return kit::LumraStaticContent::isQorinFlavour() || kit::LumraStaticContent::isVESKAFlavour()
                   ? Screen::AnimatedQorinSplash
                   : Screen::AnimatedSplash;
    }
    if (m_isLumra && state.showWalkthrough())
        return Screen::Walkthrough;
    if ((m_isLumra || m_isQorin) && state.showUserOnboarding())
        return Screen::UserOnboarding;
    // The Lumra edition goes to the map as soon as no earlier screen is due; the others must also
    // wait for an onboarding flag.
    if (m_isLumra)
        return Screen::MapScreen;
    // The main screen's flag is read, not observed: it counts at the next rebuild.
    if (m_isOnboardingShown || m_mainScreen.isOnboardingShown())
        return Screen::MapScreen;
    return Screen::LoadingPage;
}

void AppContainer::rootShown()
{
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    m_timer = rx::Scheduler::main().postAfter(std::chrono::milliseconds(messengerWaitMs),
                                              [this] { messengerTick(); });
}

void AppContainer::messengerTick()
{
    // When the main screen's flag is already up, for instance after WillShow, the root's flag is
    // left for WillHide to raise.
    if (!m_mainScreen.isOnboardingShown())
        setIsOnboardingShown(true);
    // In every edition, also a window that has just opened.
    m_messaging.hideMessenger();
}

void AppContainer::showLaunchErrorBanner(const AppContainerViewState::OptionalError& error)
{
    // Both are stored before the banner is shown, because bannerChanged() relies on them to show
    // it again later.
    m_launchFailed = true;
    m_launchError = error;
    presentLaunchErrorBanner();
}

void AppContainer::presentLaunchErrorBanner()
{
    std::any error;
    // With no error given, the banner store receives an empty std::any, not one that holds an
    // empty optional.
    if (m_launchError)
        error = *m_launchError;
    m_alertStore->showGenericBanner(
        std::move(error),
        [weak = QPointer<AppContainer>(this)] {
            if (weak)
                weak->retryLaunch();
        },
        std::nullopt);
}

void AppContainer::retryLaunch()
{
    // Lowered first, so a banner change during the retry does not bring the old failure back; a
    // new failure raises it again.
    m_launchFailed = false;
    auto& store = m_viewState.launchConfigurationStore();
    // The old outcome is wiped before the fetch starts, so it cannot be taken for the result of
    // the new one.
    store.setHasCompleted(false);
    store.setMeetsRequirements(false);
    store.setError(std::nullopt);
    store.fetchConfiguration();
}

void AppContainer::bannerChanged()
{
    // The offline banner replaces any banner while the network is down and hides every banner when it
    // returns; a launch that is still failed would then be left on the splash with no retry. Looked at
    // once the banner store has finished its change.
    if (!m_launchFailed || m_bannerCheckPending)
        return;
    // One check serves a burst: if the banner changes three times before the posted task runs,
    // only the first change posts it.
    m_bannerCheckPending = true;
    rx::Scheduler::main().post([weak = QPointer<AppContainer>(this)] {
        if (!weak)
            return;
        // Lowered before the banner is shown again, as that change can come back through
        // bannerChanged() and needs a check of its own, which does nothing once the launch banner
        // is up.
        weak->m_bannerCheckPending = false;
        if (!weak->m_launchFailed)
            return;
        const auto* banner = weak->m_alertStore;
        // The launch banner is known by its traits, shown without a title and with a retry action,
        // so a change to how it is presented must be matched here or it would be presented over
        // and over.
        const bool launchBannerShown = banner->isShowBanner() && !banner->title() && banner->retryAction();
        if (!launchBannerShown)
            weak->presentLaunchErrorBanner();
    });
}

} // namespace shell

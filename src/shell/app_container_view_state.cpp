/*
 * Decides which launch screens the root shows. The constructor sets the start flags and then
 * subscribes to the two stores: one chain derives the onboarding flag from the user flags, the
 * other runs launchGate, which holds or drops the static splash and sends an alert on failure. The
 * walkthrough and sign-in setters add side effects around their plain store functions.
 * Subscriptions and splash timers share one cancellable set, which the destructor cancels.
 */
#include "shell/app_container_view_state.h"

#include "backend/launch_configuration_store.h"
#include "backend/user_store.h"
#include "platform/console.h"
#include "platform/user_defaults.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace shell {

AppContainerViewState::AppContainerViewState(platform::UserDefaults& defaults,
                                             backend::LaunchConfigurationStore& launchConfigurationStore,
                                             backend::UserStore& userStore,
                                             std::optional<bool> overrideShowAnimatedSplash,
                                             std::optional<bool> overrideShowWalkthrough, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_launchConfigurationStore(launchConfigurationStore)
    , m_userStore(userStore)
{
    // Start values, with no side effects.
    setShowAnimatedSplash(overrideShowAnimatedSplash.value_or(false));
    // Uses the plain store function because setShowWalkthrough(false) would write the seen key: an
    // override of false would then hide the walkthrough in later launches too.
    storeShowWalkthrough(
        overrideShowWalkthrough.value_or(!defaults.boolean(QLatin1String(hasSeenWalkthroughKey))));

    const QPointer<AppContainerViewState> weak(this);

    // The onboarding rule, set up before the launch gate: both follow the same flags, and when they
    // turn ready together the onboarding flag is settled before the splash gives way, so the root
    // never shows onboarding for the moment between the two.
    const auto ready = rx::combineLatest(
        launchConfigurationStore.hasCompletedPublisher(), userStore.hasInitialisedPublisher(),
        [](bool completed, bool initialised) { return completed && initialised; });
    rx::combineLatest(ready, userStore.isGuestUserPublisher(), userStore.isSignedInPublisher(),
                      userStore.hasRequiredUserDetailsPublisher())
        .compactMap([](const std::tuple<bool, bool, bool, bool>& values) -> std::optional<bool> {
            const auto& [isReady, isGuest, isSignedIn, hasDetails] = values;
            // compactMap drops an empty result, so until both stores are ready the onboarding flag
            // keeps its start value, true.
            if (!isReady)
                return std::nullopt;
            // A guest is done at once, a signed-in user only with the required details. Signed in
            // without details gives false, so onboarding shows.
            return isGuest || (isSignedIn && hasDetails);
        })
        .removeDuplicates()
        .sink([weak](bool done) {
            if (weak)
                weak->setShowUserOnboarding(!done);
        })
        .storeIn(m_cancellables);

    // The launch gate.
    rx::combineLatest(launchConfigurationStore.hasCompletedPublisher(), userStore.hasInitialisedPublisher())
        .sink([weak](const std::tuple<bool, bool>& flags) {
            if (weak)
                weak->launchGate(std::get<0>(flags), std::get<1>(flags));
        })
        .storeIn(m_cancellables);
}

AppContainerViewState::~AppContainerViewState()
{
    // Must run before the members go: the alert subjects are declared after m_cancellables and so
    // are destroyed first, while the weak pointers still read as valid until ~QObject.
    m_cancellables.cancelAll();
}

void AppContainerViewState::launchGate(bool hasCompleted, bool hasInitialised)
{
    using Reason = backend::LaunchConfigurationStore::ConfigurationFailureReason;
    const auto& store = m_launchConfigurationStore;
    const bool ready = hasCompleted && hasInitialised;
    // Also computed while not ready, but it has no effect then: the next line keeps the splash up
    // and the function returns before any alert.
    const bool failed = !store.meetsRequirements() || store.error().has_value();
    setShowStaticSplash(ready ? failed : true);
    if (!ready || !failed)
        return;
    const auto reason = store.requirementFailureReason();
    if (reason == Reason::disallowedVersion || reason == Reason::versionToLow) {
        m_presentUpdateAlert.send();
        return;
    }
    if (store.error() && store.error()->isCancelledURLError()) {
        m_presentUpdateAlert.send();
        return;
    }
    // The error can be empty here, when the requirements are not met but the store holds no error;
    // subscribers must handle that.
    m_presentErrorAlert.send(store.error());
}

void AppContainerViewState::setShowWalkthrough(bool show)
{
    storeShowWalkthrough(show);
    if (!showWalkthrough())
        m_defaults.setBoolean(QLatin1String(hasSeenWalkthroughKey), true);
}

void AppContainerViewState::setShowSignIn(bool show)
{
    if (show) {
        SignInViewState* previous = signInViewState();
        // The new state is a child of this object and is installed before the old one is scheduled
        // for deletion, so the property never points at a deleted state.
        setSignInViewState(new SignInViewState(m_userStore, this));
        // The overlay may still be drawn from the old state in this turn.
        if (previous)
            previous->deleteLater();
    }
    // Stored last, so whoever reacts to the flag turning true already finds the new state in
    // place.
    storeShowSignIn(show);
}

void AppContainerViewState::dismissAnimatedSplashAfter(int ms)
{
    // A negative delay counts as zero, so -50 posts with no delay. Being in m_cancellables, a
    // pending timer is cancelled by the destructor.
    rx::Scheduler::main()
        .postAfter(std::chrono::milliseconds(std::max(ms, 0)),
                   [weak = QPointer<AppContainerViewState>(this)] {
                       if (!weak)
                           return;
                       platform::Console::print(QStringLiteral("Splash Screen Complete"));
                       weak->setShowAnimatedSplash(false);
                   })
        .storeIn(m_cancellables);
}

} // namespace shell

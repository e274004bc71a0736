#pragma once

#include "backend/backend_error.h"
#include "backend/user_store.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"
#include "shell/sign_in_view_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace backend {
class LaunchConfigurationStore;
class UserStore;
} // namespace backend

namespace platform {
class UserDefaults;
}

namespace shell {

// The root's state: which first-run screens are still due, whether the sign-in flow lies over the app
// and its state, and the launch gate that joins the launch configuration and the session's first user
// check into start, forced update or launch failure.
class AppContainerViewState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene set-up makes the root state")
    RX_PROPERTY(bool, showStaticSplash, setShowStaticSplash, true)
    RX_PROPERTY(bool, showAnimatedSplash, setShowAnimatedSplash, false)
    RX_PROPERTY_CUSTOM_SETTER(bool, showWalkthrough, setShowWalkthrough, storeShowWalkthrough, false)
    RX_PROPERTY(bool, showUserOnboarding, setShowUserOnboarding, true)
    RX_PROPERTY_CUSTOM_SETTER(bool, showSignIn, setShowSignIn, storeShowSignIn, false)
    // The state of the sign-in flow on screen, or of the last one shown.
    RX_PROPERTY_READONLY(shell::SignInViewState*, signInViewState, setSignInViewState, nullptr)
    Q_PROPERTY(backend::UserStore* userStore READ userStorePointer CONSTANT)

public:
    using OptionalError = std::optional<backend::BackendError>;

    static constexpr const char* hasSeenWalkthroughKey = "AppContainer_HasSeenWalkthroughKey";

    AppContainerViewState(platform::UserDefaults& defaults,
                          backend::LaunchConfigurationStore& launchConfigurationStore,
                          backend::UserStore& userStore,
                          std::optional<bool> overrideShowAnimatedSplash = std::nullopt,
                          std::optional<bool> overrideShowWalkthrough = std::nullopt,
                          QObject* parent = nullptr);
    ~AppContainerViewState() override;

    platform::UserDefaults& defaults() const { return m_defaults; }
    backend::LaunchConfigurationStore& launchConfigurationStore() const { return m_launchConfigurationStore; }
    backend::UserStore& userStore() const { return m_userStore; }

    // Stores the flag; once it reads false the walkthrough is marked as seen for good.
    void setShowWalkthrough(bool show);
    // true makes a fresh sign-in state first, at every write; false only stores false.
    void setShowSignIn(bool show);

    // The animated splash came on screen: after ms on the main scheduler the console notes it and the
    // splash flag is cleared, also when the splash has gone by then. Each appearance asks on its own.
    Q_INVOKABLE void dismissAnimatedSplashAfter(int ms);

    // Launch failures that are not an update case, for the root's error banner.
    const rx::Publisher<OptionalError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert.publisher();
    }
    // Forced-update requests, for the scene set-up.
    const rx::Publisher<rx::Unit>& presentUpdateAlertPublisher() const
    {
        return m_presentUpdateAlert.publisher();
    }

private:
    backend::UserStore* userStorePointer() const { return &m_userStore; }
    void launchGate(bool hasCompleted, bool hasInitialised);

    platform::UserDefaults& m_defaults;
    backend::LaunchConfigurationStore& m_launchConfigurationStore;
    backend::UserStore& m_userStore;
    rx::CancellableSet m_cancellables;
    rx::PassthroughSubject<OptionalError> m_presentErrorAlert;
    rx::PassthroughSubject<rx::Unit> m_presentUpdateAlert;
};

} // namespace shell

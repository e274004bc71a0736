/*
 * Subscribes to the session store's error publisher and answers each error with one fixed sign-in
 * failure alert, shown on the alerts that the actions object supplies when the error arrives.
 */
#include "shell/sign_in_error_alert_relay.h"

#include "backend/user_store.h"
#include "kit/fatal_error.h"
#include "shell/sign_in_alerts.h"

namespace shell {

SignInErrorAlertRelay::SignInErrorAlertRelay(QObject* parent)
    : QObject(parent)
{
}

SignInErrorAlertRelay::~SignInErrorAlertRelay() = default;

void SignInErrorAlertRelay::setUserStore(backend::UserStore* userStore)
{
    if (m_userStore == userStore)
        return;
    m_userStore = userStore;
    // The old subscription ends before the new store is looked at, so changing to a null store
    // leaves the relay listening to nothing.
    m_subscription.cancel();
    if (userStore) {
        m_subscription = userStore->presentErrorAlertPublisher().sink(
            [this](const backend::BackendError&) { presentSignInFailedAlert(); });
    }
    Q_EMIT userStoreChanged();
}

void SignInErrorAlertRelay::setActions(SignInActions* actions)
{
    if (m_actions == actions)
        return;
    m_actions = actions;
    Q_EMIT actionsChanged();
}

void SignInErrorAlertRelay::presentSignInFailedAlert() const
{
    if (!m_actions)
        kit::fatalError(QStringLiteral("shell::SignInErrorAlertRelay has no SignInActions for its alerts"));
    SignInAlerts::presentSignInFailedAlert(m_actions->alerts());
}

} // namespace shell

#include "shell/sign_in_alerts.h"

#include "backend/user_store.h"
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "model/localized_text.h"
#include "shell/sign_up_view_state.h"

namespace shell {

using kit::LocalizedString;
using kit::LumraAlert;
using model::LocalizedText;

SignInAlerts::SignInAlerts(backend::UserStore& userStore)
    : m_subscription(userStore.signInFailurePublisher().sink(
          [store = QPointer<backend::UserStore>(&userStore)](backend::SignInFailure failure) {
              switch (failure) {
              case backend::SignInFailure::tokenRefreshFailed:
                  presentSignInFailedAlert();
                  return;
              case backend::SignInFailure::recentSignInRequired:
                  presentAccountVerificationAlert(store);
                  return;
              }
          }))
{
}

LumraAlert::Alert SignInAlerts::phoneNumberInfoAlert()
{
    LumraAlert::Alert alert;
    alert.id = LumraAlert::LumraAlertId::signIn;
    alert.title = LocalizedString::SignIn::phone_number_info_alert_title();
    alert.message = LocalizedString::SignIn::phone_number_info_alert_message();
    alert.preferredStyle = LumraAlert::AlertStyle::alert;
    alert.cancelAction = LumraAlert::Alert::AlertAction{
        LocalizedText::capitalized(LocalizedString::Shared::ok()), std::nullopt, {}};
    return alert;
}

LumraAlert::Alert SignInAlerts::cancelSignUpAlert(SignUpViewState* viewState)
{
    LumraAlert::Alert alert;
    alert.id = LumraAlert::LumraAlertId::signIn;
    alert.title = LocalizedString::SignUp::cancel_alert_title();
    alert.message = kit::LumraStaticContent::isLumraFlavour()
                        ? LocalizedString::SignUp::cancel_alert_message()
                        : QString();
    alert.preferredStyle = LumraAlert::AlertStyle::alert;
    alert.primaryAction = LumraAlert::Alert::AlertAction{
        LocalizedText::capitalized(LocalizedString::Shared::yes()), LumraAlert::ActionStyle::destructive,
        [state = QPointer<SignUpViewState>(viewState)] {
            if (state)
                state->logout();
        }};
    alert.cancelAction = LumraAlert::Alert::AlertAction{
        LocalizedText::capitalized(LocalizedString::Shared::no()), std::nullopt, {}};
    return alert;
}

void SignInAlerts::presentSignInFailedAlert()
{
    LumraAlert::genericErrorAlert(
        LumraAlert::LumraAlertId::signIn, {}, LocalizedString::SignIn::sign_in_failed_error_title(),
        QString(), std::nullopt, {}, LocalizedText::capitalized(LocalizedString::Shared::ok()), [] {});
}

void SignInAlerts::presentAccountVerificationAlert(backend::UserStore* userStore)
{
    LumraAlert::genericErrorAlert(LumraAlert::LumraAlertId::signIn, {},
                                  QString::fromLatin1(accountVerificationTitle), QString(), std::nullopt,
                                  [store = QPointer<backend::UserStore>(userStore)] {
                                      backend::UserStore::requiresSignInPublisher().send(true);
                                      if (store)
                                          store->signOut();
                                  });
}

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
    m_subscription.cancel();
    if (userStore) {
        m_subscription = userStore->presentErrorAlertPublisher().sink(
            [](const backend::BackendError&) { SignInAlerts::presentSignInFailedAlert(); });
    }
    Q_EMIT userStoreChanged();
}

} // namespace shell

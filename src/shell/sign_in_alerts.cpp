/*
 * Turns the user store's sign-in failures into alerts and builds the alerts the sign-in buttons
 * ask for. The constructor subscribes and picks one presenting method per failure; the two
 * builders only return an alert and leave sending it to the caller. Handlers that act on a session
 * or a sign-up hold it weakly, because an alert can still be up after its target has gone.
 */
#include "shell/sign_in_alerts.h"

#include "backend/user_store.h"
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "model/localized_text.h"
#include "shell/sign_up_view_state.h"

#include <QPointer>

namespace shell {

using kit::LocalizedString;
using kit::LumraAlert;
using model::LocalizedText;

// The store is held weakly but the alerts by reference, so the alerts object must outlive this
// subscription.
SignInAlerts::SignInAlerts(backend::UserStore& userStore, kit::LumraAlert& alerts)
    : m_subscription(userStore.signInFailurePublisher().sink(
          [store = QPointer<backend::UserStore>(&userStore), &alerts](backend::SignInFailure failure) {
              switch (failure) {
              case backend::SignInFailure::tokenRefreshFailed:
                  presentSignInFailedAlert(alerts);
                  return;
              case backend::SignInFailure::recentSignInRequired:
                  presentAccountVerificationAlert(alerts, store);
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
    // Only this edition explains the consequences; the others show the title with an empty
    // message.
    alert.message = kit::LumraStaticContent::isLumraFlavour()
                        ? LocalizedString::SignUp::cancel_alert_message()
                        : QString();
    alert.preferredStyle = LumraAlert::AlertStyle::alert;
    // Yes logs out through the view state if it still exists; with a null or destroyed one it does
    // nothing. No carries no handler, so the sign-up stays as it was.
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

void SignInAlerts::presentSignInFailedAlert(kit::LumraAlert& alerts)
{
    // The final empty lambda is a callable handler that does nothing, so acknowledging this alert
    // leaves the session and the sign-in request untouched.
    alerts.genericErrorAlert(LumraAlert::LumraAlertId::signIn, {},
                             LocalizedString::SignIn::sign_in_failed_error_title(), QString(), std::nullopt,
                             {}, LocalizedText::capitalized(LocalizedString::Shared::ok()), [] {});
}

void SignInAlerts::presentAccountVerificationAlert(kit::LumraAlert& alerts, backend::UserStore* userStore)
{
    alerts.genericErrorAlert(LumraAlert::LumraAlertId::signIn, {},
                             QString::fromLatin1(accountVerificationTitle), QString(), std::nullopt,
                             [store = QPointer<backend::UserStore>(userStore)] {
                                 // The request is the session's own: with the session gone there is
                                 // nobody left to sign in.
                                 if (!store)
                                     return;
                                 // Asks for sign-in first and then ends the old session, so the
                                 // user has to sign in afresh, which is what the failure called
                                 // for.
                                 store->requiresSignInPublisher().send(true);
                                 store->signOut();
                             });
}

} // namespace shell

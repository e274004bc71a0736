/*
 * Carries out the sign-in buttons on the user store, alerts and notification centre it is handed.
 * closeSignIn and reenterMobileNumber both clear the verified-phone flag and then post the same
 * notification, but only closeSignIn ends the session and withdraws the request.
 */
#include "shell/sign_in_actions.h"

#include "backend/user_store.h"
#include "kit/lumra_constants.h"
#include "kit/ui/lumra_alert.h"
#include "platform/notification_center.h"
#include "shell/sign_in_alerts.h"
#include "shell/sign_in_view_state.h"
#include "shell/sign_up_view_state.h"

namespace shell {

SignInActions::SignInActions(kit::LumraAlert& alerts, platform::NotificationCenter& notifications,
                             QObject* parent)
    : QObject(parent)
    , m_alerts(alerts)
    , m_notifications(notifications)
{
}

void SignInActions::requestSignIn(backend::UserStore* userStore)
{
    if (userStore)
        userStore->requiresSignInPublisher().send(true);
}

void SignInActions::closeSignIn(backend::UserStore* userStore) const
{
    if (!userStore)
        return;
    // Only the sign-out depends on being signed in; a guest who closes the flow still needs the
    // request withdrawn and the phone step restored.
    if (userStore->isSignedIn())
        userStore->signOut();
    userStore->requiresSignInPublisher().send(false);
    userStore->setHasVerifiedPhoneNumber(false);
    m_notifications.post(kit::NotificationName::signInFailorCancelNotification);
}

void SignInActions::reenterMobileNumber(SignInViewState* viewState) const
{
    if (!viewState)
        return;
    // A new code comes in a new message; the old one must not stay in front of it.
    viewState->setVerificationCode(QString());
    // The store is taken from the view state, so the code and the flag reset belong to the same
    // flow.
    viewState->userStore().setHasVerifiedPhoneNumber(false);
    m_notifications.post(kit::NotificationName::signInFailorCancelNotification);
}

void SignInActions::presentPhoneNumberInfoAlert() const
{
    m_alerts.presentAlertPublisher().send(SignInAlerts::phoneNumberInfoAlert());
}

void SignInActions::presentCancelSignUpAlert(SignUpViewState* viewState) const
{
    m_alerts.presentAlertPublisher().send(SignInAlerts::cancelSignUpAlert(viewState));
}

} // namespace shell

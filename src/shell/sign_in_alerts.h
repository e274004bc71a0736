#pragma once

#include "kit/ui/lumra_alert.h"
#include "rx/cancellable.h"

namespace backend {
class UserStore;
}

namespace shell {

class SignUpViewState;

// The alerts of the sign-in flow; all use the alert id signIn, so at most one waits or shows at a time.
// An instance shows the session store's published failures for as long as it lives; the app keeps one
// for its whole run.
class SignInAlerts {
public:
    static constexpr const char* accountVerificationTitle = "Account Verification Required";

    // Shows the failures on alerts; both must outlive the instance.
    SignInAlerts(backend::UserStore& userStore, kit::LumraAlert& alerts);

    // Why the app asks for the number: one capitalised "OK" button that only closes it.
    static kit::LumraAlert::Alert phoneNumberInfoAlert();
    // Asks before abandoning sign-up; "Yes" signs the user out as a guest.
    static kit::LumraAlert::Alert cancelSignUpAlert(SignUpViewState* viewState);
    // The one alert for every identity-service failure while sign-in shows; the error is not shown.
    static void presentSignInFailedAlert(kit::LumraAlert& alerts);
    // The profile change needs a recent sign-in: its one button asks for sign-in and signs the user out.
    static void presentAccountVerificationAlert(kit::LumraAlert& alerts, backend::UserStore* userStore);

private:
    rx::Cancellable m_subscription;
};

} // namespace shell

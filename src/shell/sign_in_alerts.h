#pragma once

#include "kit/ui/lumra_alert.h"
#include "rx/cancellable.h"
#include "shell/sign_in_actions.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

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

// While it lives, turns every error of the session store into the sign-in failure alert. The sign-in
// flow's container holds one while it is on screen; it is the store's only such listener. The alert
// goes out through the flow's actions, which must be set by the time an error comes.
class SignInErrorAlertRelay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(backend::UserStore* userStore READ userStore WRITE setUserStore NOTIFY userStoreChanged)
    Q_PROPERTY(shell::SignInActions* actions READ actions WRITE setActions NOTIFY actionsChanged)

public:
    explicit SignInErrorAlertRelay(QObject* parent = nullptr);
    ~SignInErrorAlertRelay() override;

    backend::UserStore* userStore() const { return m_userStore; }
    void setUserStore(backend::UserStore* userStore);
    SignInActions* actions() const { return m_actions; }
    void setActions(SignInActions* actions);

Q_SIGNALS:
    void userStoreChanged();
    void actionsChanged();

private:
    void presentSignInFailedAlert() const;

    QPointer<backend::UserStore> m_userStore;
    QPointer<SignInActions> m_actions;
    rx::Cancellable m_subscription;
};

} // namespace shell

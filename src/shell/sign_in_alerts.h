#pragma once

#include "kit/ui/lumra_alert.h"
#include "rx/cancellable.h"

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

    explicit SignInAlerts(backend::UserStore& userStore);

    // Why the app asks for the number: one capitalised "OK" button that only closes it.
    static kit::LumraAlert::Alert phoneNumberInfoAlert();
    // Asks before abandoning sign-up; "Yes" signs the user out as a guest.
    static kit::LumraAlert::Alert cancelSignUpAlert(SignUpViewState* viewState);
    // The one alert for every identity-service failure while sign-in shows; the error is not shown.
    static void presentSignInFailedAlert();
    // The profile change needs a recent sign-in: its one button asks for sign-in and signs the user out.
    static void presentAccountVerificationAlert(backend::UserStore* userStore);

private:
    rx::Cancellable m_subscription;
};

// While it lives, turns every error of the session store into the sign-in failure alert. The sign-in
// flow's container holds one while it is on screen; it is the store's only such listener.
class SignInErrorAlertRelay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(backend::UserStore* userStore READ userStore WRITE setUserStore NOTIFY userStoreChanged)

public:
    explicit SignInErrorAlertRelay(QObject* parent = nullptr);
    ~SignInErrorAlertRelay() override;

    backend::UserStore* userStore() const { return m_userStore; }
    void setUserStore(backend::UserStore* userStore);

Q_SIGNALS:
    void userStoreChanged();

private:
    QPointer<backend::UserStore> m_userStore;
    rx::Cancellable m_subscription;
};

} // namespace shell

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserStore;
}

namespace kit {
class LumraAlert;
}

namespace platform {
class NotificationCenter;
}

namespace shell {

class SignInViewState;
class SignUpViewState;

// What the sign-in flow's buttons do beyond their own step: asking for and abandoning sign-in, going
// back to phone entry, and the flow's alerts. The sign-in views get it from their
// host.
class SignInActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    // The flow's alerts go to alerts and its ends to the notification centre; both must outlive the
    // actions.
    SignInActions(kit::LumraAlert& alerts, platform::NotificationCenter& notifications,
                  QObject* parent = nullptr);

    kit::LumraAlert& alerts() const { return m_alerts; }

    // Sends true on the session's sign-in request.
    Q_INVOKABLE static void requestSignIn(backend::UserStore* userStore);
    // The close button: a signed-in user becomes a guest and is signed out, the sign-in request is
    // withdrawn, the flow returns to phone entry, and the fail-or-cancel notification is posted.
    Q_INVOKABLE void closeSignIn(backend::UserStore* userStore) const;
    // The re-enter link of code entry: the typed code is dropped, the flow goes back to phone entry and
    // the fail-or-cancel notification is posted.
    Q_INVOKABLE void reenterMobileNumber(shell::SignInViewState* viewState) const;
    Q_INVOKABLE void presentPhoneNumberInfoAlert() const;
    Q_INVOKABLE void presentCancelSignUpAlert(shell::SignUpViewState* viewState) const;

private:
    kit::LumraAlert& m_alerts;
    platform::NotificationCenter& m_notifications;
};

} // namespace shell

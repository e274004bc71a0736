#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserStore;
}

namespace shell {

class SignInViewState;
class SignUpViewState;

// What the sign-in flow's buttons do beyond their own step: asking for and abandoning sign-in, going
// back to phone entry, and the flow's alerts. QML reaches it as the singleton SignInActions.
class SignInActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Holds nothing: each engine makes its own.
    explicit SignInActions(QObject* parent = nullptr);

    // Sends true on the app-wide sign-in request.
    Q_INVOKABLE static void requestSignIn();
    // The close button: a signed-in user becomes a guest and is signed out, the sign-in request is
    // withdrawn, the flow returns to phone entry, and the fail-or-cancel notification is posted.
    Q_INVOKABLE static void closeSignIn(backend::UserStore* userStore);
    // The re-enter link of code entry: the typed code is dropped, the flow goes back to phone entry and
    // the fail-or-cancel notification is posted.
    Q_INVOKABLE static void reenterMobileNumber(shell::SignInViewState* viewState);
    Q_INVOKABLE static void presentPhoneNumberInfoAlert();
    Q_INVOKABLE static void presentCancelSignUpAlert(shell::SignUpViewState* viewState);
};

} // namespace shell

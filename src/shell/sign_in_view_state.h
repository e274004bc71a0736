#pragma once

#include "rx/cancellable.h"
#include "rx/store_property.h"
#include "shell/sign_up_view_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserStore;
}

namespace shell {

// One run of the phone-number sign-in: the typed number and code, their checked forms, and the
// session's sign-in flags that choose the step on screen. The steps call the session store directly.
class SignInViewState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state makes one per run of the sign-in flow")
    RX_PROPERTY_READONLY(bool, isVerifyingPhoneNumber, setIsVerifyingPhoneNumber, false)
    RX_PROPERTY_READONLY(bool, hasVerifiedPhoneNumber, setHasVerifiedPhoneNumber, false)
    RX_PROPERTY_READONLY(bool, isSignedIn, setIsSignedIn, false)
    RX_PROPERTY_READONLY(bool, isSigningIn, setIsSigningIn, false)
    RX_PROPERTY(QString, phoneNumber, setPhoneNumber)
    RX_PROPERTY_READONLY(QString, formattedPhoneNumber, setFormattedPhoneNumber)
    RX_PROPERTY_READONLY(bool, isPhoneNumberValid, setIsPhoneNumberValid, false)
    RX_PROPERTY(QString, verificationCode, setVerificationCode)
    RX_PROPERTY_READONLY(bool, hasValidVerificationCode, setHasValidVerificationCode, false)
    RX_PROPERTY_READONLY(bool, requiresSignUp, setRequiresSignUp, false)
    Q_PROPERTY(shell::SignUpViewState* signUpViewState READ signUpViewState CONSTANT)

public:
    explicit SignInViewState(backend::UserStore& userStore, QObject* parent = nullptr);
    ~SignInViewState() override;

    backend::UserStore& userStore() const { return m_userStore; }
    // Made on first read with this run's session store, then kept.
    SignUpViewState* signUpViewState();

    // The number as it is sent: blanks and hyphens gone, one leading "+61" or "0" dropped, "+61" in front.
    static QString normalisedPhoneNumber(const QString& typed);
    // An allow-listed number, or "+61" or "0", then 4 or 5, then exactly eight digits.
    static bool isValidPhoneNumber(const QString& formatted);
    // The identity service judges the code; any typed character is enough to send it.
    static bool isValidVerificationCode(const QString& code) { return !code.isEmpty(); }

private:
    backend::UserStore& m_userStore;
    rx::CancellableSet m_cancellables;
    QPointer<SignUpViewState> m_signUpViewState;
};

} // namespace shell

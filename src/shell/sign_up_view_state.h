#pragma once

#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserStore;
}

namespace shell {

// The profile form of a user who signed in without a display name or e-mail address: the typed and
// trimmed texts, their checks, the consent box that gates sending, and the store's progress flag.
class SignUpViewState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sign-in state makes it")
    RX_PROPERTY(QString, displayName, setDisplayName)
    RX_PROPERTY_READONLY(QString, formattedDisplayName, setFormattedDisplayName)
    RX_PROPERTY(QString, email, setEmail)
    RX_PROPERTY_READONLY(QString, formattedEmail, setFormattedEmail)
    RX_PROPERTY(bool, marketingConsent, setMarketingConsent, false)
    RX_PROPERTY_READONLY(bool, isDisplayNameValid, setIsDisplayNameValid, true)
    RX_PROPERTY_READONLY(bool, isEmailValid, setIsEmailValid, true)
    RX_PROPERTY_READONLY(bool, isUpdatingProfile, setIsUpdatingProfile, false)
    RX_PROPERTY_READONLY(bool, canContinue, setCanContinue, false)

public:
    explicit SignUpViewState(backend::UserStore& userStore, QObject* parent = nullptr);

    backend::UserStore& userStore() const { return m_userStore; }

    // Sends the two texts unchanged as the current user's profile.
    Q_INVOKABLE void updateUserProfile(const QString& displayName, const QString& email);
    // Abandons sign-up: the sign-in request is withdrawn and the user ends signed out, as a guest.
    Q_INVOKABLE void logout();

    // Leading and trailing white space and line breaks removed.
    static QString trimmed(const QString& text);
    // Two or more words of ASCII letters and hyphens, one white-space character between words.
    static bool isValidDisplayName(const QString& name);
    static bool isValidEmail(const QString& email);

private:
    backend::UserStore& m_userStore;
    rx::CancellableSet m_cancellables;
};

} // namespace shell

#pragma once

#include "backend/identity_service.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace backend {

// An identity service for tests, scripted per operation. Completions and the listener's calls arrive on
// a later turn of the main loop, as the real service's do.
class ScriptedIdentityService final : public IdentityService {
public:
    struct VerificationScript {
        std::optional<QString> verificationId = QStringLiteral("verification-1");
        std::optional<IdentityServiceError> error;
    };
    // A token, an error, or neither.
    struct TokenScript {
        std::optional<QString> token = QStringLiteral("identity-token-1");
        std::optional<IdentityServiceError> error;
    };

    ScriptedIdentityService();
    ~ScriptedIdentityService() override;

    // --- The script ---
    VerificationScript verification;
    // A sign-in without an error makes signInUser the current user (none: leaves nobody signed in).
    std::optional<IdentityServiceError> signInError;
    std::optional<Record> signInUser =
        Record{QStringLiteral("uid-1"), QStringLiteral("+61400000000"), {}, {}};
    TokenScript token;
    std::optional<IdentityServiceError> displayNameError;
    std::optional<IdentityServiceError> emailError;
    std::optional<IdentityServiceError> signOutError;

    // --- What was asked ---
    QList<QString> verifiedNumbers;
    // The app-verification switch as it stood at each verification.
    QList<bool> appVerificationDisabledAtVerification;
    QList<std::pair<QString, QString>> signIns; // verification id, code
    QList<bool> tokenRequests;                  // force-refresh flags
    QList<QString> displayNames;
    QList<QString> emails;
    int signOutCount = 0;

    // The service reports a change of user to its listeners (a later turn).
    void setCurrentUser(std::optional<Record> user);
    // Changes the current user without telling anyone.
    void setCurrentUserSilently(std::optional<Record> user) { m_currentUser = std::move(user); }

    void addStateDidChangeListener(StateListener listener) override;
    void setAppVerificationDisabledForTesting(bool disabled) override
    {
        m_appVerificationDisabled = disabled;
    }
    void verifyPhoneNumber(const QString& phoneNumber, VerificationCompletion completion) override;
    void signIn(const QString& verificationId, const QString& verificationCode,
                ErrorCompletion completion) override;
    std::optional<Record> currentUser() const override { return m_currentUser; }
    void getIDToken(bool forceRefresh, TokenCompletion completion) override;
    void updateDisplayName(const QString& displayName, ErrorCompletion completion) override;
    void updateEmail(const QString& email, ErrorCompletion completion) override;
    std::optional<IdentityServiceError> signOut() override;

    static IdentityServiceError authError(int code, QString message = {})
    {
        return IdentityServiceError{QString::fromLatin1(IdentityServiceError::authErrorDomain), code,
                                    std::move(message)};
    }

private:
    void later(std::function<void()> work);
    void notifyListeners();

    std::optional<Record> m_currentUser;
    QList<StateListener> m_listeners;
    bool m_appVerificationDisabled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace backend

#pragma once

#include "backend/identity_service_error.h"
#include "model/user.h"

#include <QString>

#include <functional>
#include <optional>

namespace backend {

// The outside identity service as the provider uses it. Completions may come on any later turn; each
// is called exactly once.
class IdentityService {
public:
    using Record = model::User::IdentityRecord;
    using StateListener = std::function<void(const std::optional<Record>& user)>;
    using ErrorCompletion = std::function<void(const std::optional<IdentityServiceError>& error)>;
    using VerificationCompletion = std::function<void(const std::optional<QString>& verificationId,
                                                      const std::optional<IdentityServiceError>& error)>;
    using TokenCompletion = std::function<void(const std::optional<QString>& token,
                                               const std::optional<IdentityServiceError>& error)>;

    virtual ~IdentityService() = default;

    // Called with the current user soon after registering, and again at every change of user.
    virtual void addStateDidChangeListener(StateListener listener) = 0;
    // Turns app verification off; only tests may turn it on.
    virtual void setAppVerificationDisabledForTesting(bool disabled) = 0;
    virtual void verifyPhoneNumber(const QString& phoneNumber, VerificationCompletion completion) = 0;
    virtual void signIn(const QString& verificationId, const QString& verificationCode,
                        ErrorCompletion completion) = 0;
    virtual std::optional<Record> currentUser() const = 0;
    virtual void getIDToken(bool forceRefresh, TokenCompletion completion) = 0;
    virtual void updateDisplayName(const QString& displayName, ErrorCompletion completion) = 0;
    virtual void updateEmail(const QString& email, ErrorCompletion completion) = 0;
    // Signs out at once; the error when it could not.
    virtual std::optional<IdentityServiceError> signOut() = 0;
};

} // namespace backend

#pragma once

#include <QString>

namespace backend {

// A failure reported by the identity service: its error domain, code and message.
struct IdentityServiceError {
    // The domain of the service's authentication errors.
    static constexpr const char* authErrorDomain = "AuthErrorDomain";
    // A transport failure or an answer that is not the protocol's JSON.
    static constexpr int networkError = 17020;
    // A change of e-mail address that needs a recent sign-in.
    static constexpr int requiresRecentLogin = 17014;

    // This app's own errors of the identity service, apart from the service's.
    static constexpr const char* appErrorDomain = "LumraIdentityDomain";
    // The desktop's secret service has not answered yet, so the session's token is not known: the user
    // stays signed in, and a later call asks again.
    static constexpr int secretsNotAnswered = 1;

    QString domain;
    int code = 0;
    QString message;

    bool isAuthError(int c) const { return domain == QLatin1String(authErrorDomain) && code == c; }
    bool isSecretsNotAnswered() const
    {
        return domain == QLatin1String(appErrorDomain) && code == secretsNotAnswered;
    }

    friend bool operator==(const IdentityServiceError&, const IdentityServiceError&) = default;
};

} // namespace backend

#pragma once

#include "backend/backend_error.h"
#include "rx/publisher.h"

#include <QString>

namespace backend {

// Signing in with the SMS code, and signing out.
class AuthenticationProvider {
public:
    virtual ~AuthenticationProvider() = default;
    virtual rx::Publisher<bool, BackendError> signInWithCredentials(const QString& verificationCode) = 0;
    virtual void logout() = 0;
};

} // namespace backend

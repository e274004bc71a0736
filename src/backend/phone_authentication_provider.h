#pragma once

#include "backend/backend_error.h"
#include "rx/publisher.h"

#include <QString>

namespace backend {

// Sending the verification SMS to a phone number.
class PhoneAuthenticationProvider {
public:
    virtual ~PhoneAuthenticationProvider() = default;
    virtual rx::Publisher<bool, BackendError> verifyPhoneNumber(const QString& phoneNumber) = 0;
};

} // namespace backend

#pragma once

#include "backend/api_error.h"
#include "backend/identity_error.h"
#include "backend/identity_service_error.h"
#include "model/decoding_error.h"
#include "platform/url_error.h"

#include <QString>

#include <variant>

namespace backend {

// An answer body that did not decode into the expected model.
struct DecodingFailure {
    model::DecodingError error;

    friend bool operator==(const DecodingFailure& a, const DecodingFailure& b)
    {
        return a.error.kind == b.error.kind && a.error.path == b.error.path &&
               a.error.detail == b.error.detail;
    }
};

// The failure of every backend and identity publisher: a backend failure, a transport failure of the
// last attempt, a body that did not decode, or a failure of the identity provider or its service.
class BackendError {
public:
    using Value =
        std::variant<APIError, platform::UrlError, FirebaseError, IdentityServiceError, DecodingFailure>;

    BackendError(APIError e)
        : m_value(std::move(e))
    {
    }
    BackendError(platform::UrlError e)
        : m_value(std::move(e))
    {
    }
    BackendError(FirebaseError e)
        : m_value(e)
    {
    }
    BackendError(IdentityServiceError e)
        : m_value(std::move(e))
    {
    }
    BackendError(DecodingFailure e)
        : m_value(std::move(e))
    {
    }
    // A decoding failure; an unreadable date or an answer of the wrong shape is APIError.badData.
    static BackendError decoding(const model::DecodingError& error);

    const Value& value() const { return m_value; }
    const APIError* apiError() const { return std::get_if<APIError>(&m_value); }
    const platform::UrlError* urlError() const { return std::get_if<platform::UrlError>(&m_value); }
    const FirebaseError* firebaseError() const { return std::get_if<FirebaseError>(&m_value); }
    const IdentityServiceError* identityError() const { return std::get_if<IdentityServiceError>(&m_value); }
    const DecodingFailure* decodingFailure() const { return std::get_if<DecodingFailure>(&m_value); }

    // A URL-loading failure whose code is the cancelled load (-999): a task cancelled by the program or
    // a server refused by the pinning check.
    bool isCancelledURLError() const;
    // An answer refused for its size (UrlError::DataLengthExceedsMaximum): no retry repeats it, and the
    // screens offer none.
    bool isAnswerTooLarge() const;
    // The status of an APIError.statusCode failure.
    std::optional<int> statusCode() const;

    // The text for the user.
    QString localizedDescription() const;
    // The case and payload, for console lines.
    QString description() const;

    friend bool operator==(const BackendError&, const BackendError&) = default;

private:
    Value m_value;
};

inline bool isCancelledURLError(const BackendError& error)
{
    return error.isCancelledURLError();
}
inline bool isCancelledURLError(const platform::UrlError& error)
{
    return error.code == platform::UrlError::Cancelled;
}

} // namespace backend

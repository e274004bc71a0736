/*
 * Answers questions about a failure held in a variant by asking for one alternative after another
 * through the get_if accessors. The yes-or-no questions and the status give false or nothing for
 * alternatives they do not concern. The two texts test four alternatives and take FirebaseError as
 * what is left, so a new alternative needs a branch of its own in both: their last line would
 * otherwise dereference a null pointer.
 */
#include "backend/backend_error.h"

#include "platform/console.h"

namespace backend {

QString debugDescription(FirebaseError error)
{
    switch (error) {
    case FirebaseError::verificationIdUnavailable:
        return QStringLiteral("FirebaseError.verificationIdUnavailable");
    case FirebaseError::noCurrentUser:
        return QStringLiteral("FirebaseError.noCurrentUser");
    case FirebaseError::nilToken:
        return QStringLiteral("FirebaseError.nilToken");
    }
    return {};
}

BackendError BackendError::decoding(const model::DecodingError& error)
{
    using Kind = model::DecodingError::Kind;
    // These two kinds lose their path and detail here; the others keep the whole error.
    if (error.kind == Kind::badDate || error.kind == Kind::badData)
        return APIError::badData();
    return DecodingFailure{error};
}

bool BackendError::isCancelledURLError() const
{
    const auto* url = urlError();
    // The namespace must be named: a plain call would find only the member function, which takes
    // no argument.
    return url && backend::isCancelledURLError(*url);
}

bool BackendError::isAnswerTooLarge() const
{
    const auto* url = urlError();
    return url && url->isAnswerTooLarge();
}

std::optional<int> BackendError::statusCode() const
{
    if (const auto* api = apiError())
        return api->status();
    return std::nullopt;
}

QString BackendError::localizedDescription() const
{
    if (const auto* api = apiError())
        return api->errorDescription();
    if (const auto* url = urlError())
        return url->description;
    if (const auto* identity = identityError())
        return identity->message;
    // The user reads the same words as for badData; the decoding error itself shows only in
    // description().
    if (decodingFailure())
        return APIError::badData().errorDescription();
    return debugDescription(*firebaseError());
}

QString BackendError::description() const
{
    if (const auto* api = apiError())
        return QStringLiteral("APIError.") + api->debugDescription();
    // A transport failure's text may quote the server (its reason phrase); the identity service's
    // domain and message are its own.
    if (const auto* url = urlError())
        return QLatin1String(platform::UrlError::domain) + QLatin1Char(' ') + QString::number(url->code) +
               QLatin1Char(' ') + platform::Console::escaped(url->description);
    if (const auto* identity = identityError())
        return platform::Console::escaped(identity->domain) + QLatin1Char(' ') +
               QString::number(identity->code) + QLatin1Char(' ') +
               platform::Console::escaped(identity->message);
    if (const auto* decoding = decodingFailure())
        return QStringLiteral("DecodingError ") + decoding->error.description();
    return debugDescription(*firebaseError());
}

} // namespace backend

/*
 * Turns a transport error code into a fixed English sentence, which the one-argument UrlError
 * constructor stores as the description.
 */
#include "platform/url_error.h"

namespace platform {

QString UrlError::describe(int code)
{
    // The switch is on a plain int, so the compiler cannot warn about an enumerator without a
    // case; a new code needs its case added here by hand.
    switch (code) {
    case Cancelled:
        return QStringLiteral("The request was cancelled.");
    case BadUrl:
        return QStringLiteral("The address is not valid.");
    case TimedOut:
        return QStringLiteral("The request timed out.");
    case UnsupportedUrl:
        return QStringLiteral("The address uses an unsupported scheme.");
    case CannotFindHost:
        return QStringLiteral("The server's host name could not be found.");
    case CannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case NetworkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case HttpTooManyRedirects:
        return QStringLiteral("The server redirected too many times.");
    case ResourceUnavailable:
        return QStringLiteral("The resource is not available.");
    case NotConnectedToInternet:
        return QStringLiteral("The device is not connected to the internet.");
    case BadServerResponse:
        return QStringLiteral("The server sent an answer that could not be read.");
    case SecureConnectionFailed:
        return QStringLiteral("A secure connection to the server could not be made.");
    case ServerCertificateUntrusted:
        return QStringLiteral("The server's certificate is not trusted.");
    case DataLengthExceedsMaximum:
        return QStringLiteral("The server's answer is larger than the app accepts.");
    // Unknown (-1) has no case of its own and lands here with every unlisted number: describe(-5)
    // and describe(-1) give the same text.
    default:
        return QStringLiteral("An unknown network error occurred.");
    }
}

} // namespace platform

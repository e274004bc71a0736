#pragma once

#include "platform/http_request.h"
#include "platform/http_response.h"
#include "platform/url_error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <variant>

namespace backend {

// The content coding of backend answers. The client asks for gzip itself and inflates the body here,
// so that an answer too large once inflated fails as an answer too large on the wire does, and a
// broken stream as an unreadable answer.
class AnswerEncoding {
public:
    // The request with "Accept-Encoding: gzip" added, unless it names an encoding of its own.
    static platform::HttpRequest acceptingGzip(platform::HttpRequest request);

    // The answer with its body as the server meant it: at most maxBodyBytes once inflated
    // (DataLengthExceedsMaximum), and in a coding it can read (BadServerResponse). An answer without
    // a Content-Encoding, or "identity", comes back as it is.
    static std::variant<platform::HttpResponse, platform::UrlError> decoded(platform::HttpResponse response,
                                                                            qint64 maxBodyBytes);

    // One gzip body (one member or several, one after another) inflated; memory never passes the limit
    // and one chunk.
    static std::variant<QByteArray, platform::UrlError> gunzip(QByteArrayView body, qint64 maxBodyBytes);

    // The error of an answer over the limit, in the HTTP client's own words.
    static platform::UrlError tooLarge(qint64 maxBodyBytes);
};

} // namespace backend

#pragma once

#include "api_request.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <optional>

namespace sample {

// The request line and header fields of one HTTP/1 request, read before its body arrives, so that
// a request can be refused before the server buffers a body it would not take.
struct RequestHead {
    QByteArray method;
    QByteArray target;
    int minorVersion = 1; // HTTP/1.<minorVersion>
    QList<QPair<QByteArray, QByteArray>> headers;

    // Where the head ends in bytes received so far (just past the blank line); nothing until
    // it has come. Lines may end in CRLF or in a bare LF.
    static std::optional<qsizetype> endIn(QByteArrayView bytes, qsizetype from = 0);
    // The head in those bytes; nothing when it is not a well-formed HTTP/1.0 or 1.1 head.
    static std::optional<RequestHead> parse(QByteArrayView bytes);

    // The first field of that name (any case).
    std::optional<QByteArray> header(QByteArrayView name) const;
    // The declared body length: nothing without one, -1 when the field is malformed or repeated
    // with different values.
    std::optional<qint64> contentLength() const;
    bool isChunked() const;
    // Whether the client asked for the connection to end with this answer ("Connection: close",
    // or HTTP/1.0 without "keep-alive").
    bool closesConnection() const;
    // What the handlers see of this request, without a body.
    ApiRequest toApiRequest() const;
};

} // namespace sample

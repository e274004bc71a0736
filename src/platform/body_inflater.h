#pragma once

#include "platform/url_error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>
#include <utility>

namespace platform {

// Inflates a compressed answer body as its bytes arrive: a gzip body (one member or several, one
// after another) or a zlib one ("deflate"). The inflated body never grows more than a chunk past the
// limit, so a bomb costs no more memory than an honest answer over the limit; a stream that is broken,
// or that ends before its end, is an unreadable answer.
class BodyInflater {
public:
    enum class Format { gzip, deflate };

    // The format of a Content-Encoding value ("gzip", "x-gzip", "deflate"), or nothing.
    static std::optional<Format> formatNamed(QByteArrayView contentCoding);

    BodyInflater(Format format, qint64 maxBodyBytes);
    ~BodyInflater();
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    // Inflates the next bytes of the body onto the body inflated so far; false once it has failed.
    bool feed(QByteArrayView bytes);
    // Once every byte was fed: whether the body ended where its stream ends (false: it failed). No
    // bytes at all is an empty body: a HEAD or 204 answer names the coding of a body it does not carry.
    bool finish();

    const QByteArray& body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    // Why it failed: too large once inflated (DataLengthExceedsMaximum) or unreadable (BadServerResponse).
    const std::optional<UrlError>& error() const { return m_error; }

    // The failure of an answer over the limit, inflated or not.
    static UrlError tooLarge(qint64 maxBodyBytes);
    // The failure of an answer that could not be read, and why.
    static UrlError unreadable(const QString& why);

private:
    bool fail(UrlError error);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    Format m_format;
    qint64 m_maxBodyBytes;
    QByteArray m_body;
    std::optional<UrlError> m_error;
    bool m_fed = false;
    // Between two gzip members: no stream is under way.
    bool m_atMemberEnd = false;
};

} // namespace platform

#pragma once

#include "platform/url_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Inflates a compressed answer body as its bytes arrive: a gzip body (one member or several, one
// after another) or a "deflate" one, zlib-wrapped as the coding is defined or raw as some servers send
// it. The inflated body never grows more than a chunk past the limit, so a bomb costs no more memory
// than an honest answer over the limit; a stream that is broken, or that ends before its end, is an
// unreadable answer.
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
    // What was inflated since the last take; the limit counts every byte inflated, taken or not.
    QByteArray takeBody();
    // Why it failed: too large once inflated (DataLengthExceedsMaximum) or unreadable (BadServerResponse).
    const std::optional<UrlError>& error() const { return m_error; }

    // The failure of an answer over the limit, inflated or not.
    static UrlError tooLarge(qint64 maxBodyBytes);
    // The failure of an answer that could not be read, and why.
    static UrlError unreadable(const QString& why);

private:
    bool fail(UrlError error);
    bool start(bool raw);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    Format m_format;
    qint64 m_maxBodyBytes;
    QByteArray m_body;
    qint64 m_taken = 0;
    std::optional<UrlError> m_error;
    bool m_fed = false;
    // Between two gzip members: no stream is under way.
    bool m_atMemberEnd = false;
    // The first bytes of a deflate body, until they tell a zlib stream from a raw one.
    QByteArray m_head;
};

// An answer's body with its Content-Encoding undone, as its bytes arrive: the one way every answer
// is read. The codings are undone last applied first ("gzip, gzip" is inflated twice); "identity"
// and an empty value leave the body as it came. A coding the client cannot undo, or more of them than
// an honest server applies, makes the answer unreadable, unless it carries no body at all (a HEAD or
// 204 answer names the coding of a body it does not carry). The body, decoded or not, never passes
// the limit (DataLengthExceedsMaximum).
class BodyDecoder {
public:
    // The most codings undone on one body.
    static constexpr qsizetype maxCodings = 3;

    BodyDecoder(QByteArrayView contentEncoding, qint64 maxBodyBytes);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // Whether the answer names a coding (other than "identity"): its body is not delivered as it came.
    bool decodes() const { return !m_codings.isEmpty(); }
    // The next bytes of the body as they came; false once it has failed.
    bool feed(QByteArrayView bytes);
    // Once every byte was fed: whether the body is whole (false: it failed).
    bool finish();
    // Whether any byte of a body arrived.
    bool bodySeen() const { return m_fed; }
    // What was decoded since the last take; the limit counts every byte, taken or not.
    QByteArray takeBody();
    const std::optional<UrlError>& error() const { return m_error; }

    // A whole body decoded at once.
    static std::variant<QByteArray, UrlError> decoded(QByteArrayView contentEncoding, QByteArrayView body,
                                                      qint64 maxBodyBytes);

private:
    bool fail(UrlError error);
    // Passes what stage i inflated on to the stage before it, down to the body.
    bool pass(qsizetype stage, QByteArray bytes);

    QList<QByteArray> m_codings;
    qint64 m_maxBodyBytes;
    // One per coding, in the order they were applied: the last is fed first.
    std::vector<std::unique_ptr<BodyInflater>> m_stages;
    QByteArray m_body;
    qint64 m_taken = 0;
    std::optional<UrlError> m_error;
    bool m_fed = false;
};

} // namespace platform

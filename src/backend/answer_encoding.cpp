#include "backend/answer_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace backend {

namespace {

using platform::UrlError;

// Inflated a piece at a time, so that a bomb is stopped a piece past the limit.
constexpr qsizetype kInflateChunk = 64 * 1024;
// zlib counts its input in uInt.
constexpr qsizetype kLargestFeed = std::numeric_limits<uInt>::max();

UrlError unreadableAnswer(const QString& why)
{
    return UrlError(UrlError::BadServerResponse, UrlError::describe(UrlError::BadServerResponse) +
                                                     QStringLiteral(" (") + why + QLatin1Char(')'));
}

void dropHeader(platform::HttpHeaders& headers, const char* name)
{
    headers.removeIf(
        [name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

class GzipInflater {
public:
    GzipInflater() { m_ready = inflateInit2(&m_stream, 16 + MAX_WBITS) == Z_OK; }
    ~GzipInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    bool ready() const { return m_ready; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

platform::HttpRequest AnswerEncoding::acceptingGzip(platform::HttpRequest request)
{
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            return request;
    }
    request.headers.append({QByteArray("Accept-Encoding"), QByteArray("gzip")});
    return request;
}

UrlError AnswerEncoding::tooLarge(qint64 maxBodyBytes)
{
    return UrlError(UrlError::DataLengthExceedsMaximum,
                    QStringLiteral("The server's answer is larger than the limit of ") +
                        QString::number(maxBodyBytes) + QStringLiteral(" bytes."));
}

std::variant<QByteArray, UrlError> AnswerEncoding::gunzip(QByteArrayView body, qint64 maxBodyBytes)
{
    GzipInflater inflater;
    if (!inflater.ready())
        return unreadableAnswer(QStringLiteral("the body could not be inflated"));
    z_stream& stream = inflater.stream();
    qsizetype fed = 0;
    const auto feed = [&] {
        if (stream.avail_in != 0 || fed == body.size())
            return;
        const qsizetype size = std::min(body.size() - fed, kLargestFeed);
        // zlib never writes through next_in.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + fed));
        stream.avail_in = uInt(size);
        fed += size;
    };
    const auto allRead = [&] { return stream.avail_in == 0 && fed == body.size(); };

    QByteArray out;
    for (;;) {
        feed();
        const qsizetype before = out.size();
        // Grown by doubling, but never beyond the limit and one chunk.
        if (out.capacity() < before + kInflateChunk)
            out.reserve(std::min<qsizetype>(std::max(2 * out.capacity(), before + kInflateChunk),
                                            maxBodyBytes + kInflateChunk));
        out.resize(before + kInflateChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = uInt(kInflateChunk);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const bool filled = stream.avail_out == 0;
        out.resize(before + kInflateChunk - qsizetype(stream.avail_out));
        if (out.size() > maxBodyBytes)
            return tooLarge(maxBodyBytes);
        if (status == Z_STREAM_END) {
            feed();
            if (allRead())
                return out;
            // Another member follows; anything else there is not gzip and fails as such.
            if (inflateReset(&stream) != Z_OK)
                return unreadableAnswer(QStringLiteral("the body could not be inflated"));
            continue;
        }
        if (status != Z_OK && status != Z_BUF_ERROR)
            return unreadableAnswer(QStringLiteral("the gzip stream is broken"));
        if (!filled && allRead())
            return unreadableAnswer(QStringLiteral("the gzip stream ends too soon"));
    }
}

std::variant<platform::HttpResponse, UrlError> AnswerEncoding::decoded(platform::HttpResponse response,
                                                                       qint64 maxBodyBytes)
{
    QList<QByteArray> codings;
    for (const QByteArray& coding : response.header("Content-Encoding").split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            codings.append(name);
    }
    // A HEAD or 204 answer names the coding of a body it does not carry.
    if (!codings.isEmpty() && !response.body.isEmpty()) {
        // Undone last applied first.
        for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
            if (*it != "gzip" && *it != "x-gzip")
                return unreadableAnswer(QStringLiteral("it came in the \"") + QString::fromLatin1(*it) +
                                        QStringLiteral("\" encoding, which was not asked for"));
            auto inflated = gunzip(response.body, maxBodyBytes);
            if (auto* error = std::get_if<UrlError>(&inflated))
                return *error;
            response.body = std::get<QByteArray>(std::move(inflated));
        }
        dropHeader(response.headers, "Content-Encoding");
        dropHeader(response.headers, "Content-Length");
    }
    if (response.body.size() > maxBodyBytes)
        return tooLarge(maxBodyBytes);
    return response;
}

} // namespace backend

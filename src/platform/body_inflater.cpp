#include "platform/body_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Inflated a piece at a time, so that a bomb is stopped a piece past the limit.
constexpr qsizetype kInflateChunk = 64 * 1024;
// zlib counts its input in uInt.
constexpr qsizetype kLargestFeed = std::numeric_limits<uInt>::max();

QString streamName(BodyInflater::Format format)
{
    return format == BodyInflater::Format::gzip ? QStringLiteral("gzip") : QStringLiteral("deflate");
}

} // namespace

struct BodyInflater::Stream {
    z_stream z{};
    bool ready = false;
};

std::optional<BodyInflater::Format> BodyInflater::formatNamed(QByteArrayView contentCoding)
{
    const QByteArray name = contentCoding.trimmed().toByteArray().toLower();
    if (name == "gzip" || name == "x-gzip")
        return Format::gzip;
    if (name == "deflate")
        return Format::deflate;
    return std::nullopt;
}

BodyInflater::BodyInflater(Format format, qint64 maxBodyBytes)
    : m_stream(std::make_unique<Stream>())
    , m_format(format)
    , m_maxBodyBytes(maxBodyBytes)
{
    m_stream->ready = inflateInit2(&m_stream->z, format == Format::gzip ? 16 + MAX_WBITS : MAX_WBITS) == Z_OK;
    if (!m_stream->ready)
        fail(unreadable(QStringLiteral("the body could not be inflated")));
}

BodyInflater::~BodyInflater()
{
    if (m_stream->ready)
        inflateEnd(&m_stream->z);
}

UrlError BodyInflater::tooLarge(qint64 maxBodyBytes)
{
    return UrlError(UrlError::DataLengthExceedsMaximum,
                    QStringLiteral("The server's answer is larger than the limit of ") +
                        QString::number(maxBodyBytes) + QStringLiteral(" bytes."));
}

UrlError BodyInflater::unreadable(const QString& why)
{
    return UrlError(UrlError::BadServerResponse, UrlError::describe(UrlError::BadServerResponse) +
                                                     QStringLiteral(" (") + why + QLatin1Char(')'));
}

bool BodyInflater::fail(UrlError error)
{
    if (!m_error)
        m_error = std::move(error);
    m_body.clear();
    m_body.squeeze();
    return false;
}

bool BodyInflater::feed(QByteArrayView bytes)
{
    if (m_error)
        return false;
    z_stream& z = m_stream->z;
    m_fed = m_fed || !bytes.isEmpty();
    while (!bytes.isEmpty()) {
        if (m_atMemberEnd) {
            // Another member follows; anything else there is not gzip and fails as such.
            if (m_format != Format::gzip)
                return fail(unreadable(QStringLiteral("more bytes follow the end of the deflate stream")));
            if (inflateReset(&z) != Z_OK)
                return fail(unreadable(QStringLiteral("the body could not be inflated")));
            m_atMemberEnd = false;
        }
        const qsizetype size = std::min(bytes.size(), kLargestFeed);
        // zlib never writes through next_in.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = uInt(size);
        for (;;) {
            const qsizetype before = m_body.size();
            // Grown by doubling, but never beyond the limit and one chunk.
            if (m_body.capacity() < before + kInflateChunk)
                m_body.reserve(std::min<qsizetype>(std::max(2 * m_body.capacity(), before + kInflateChunk),
                                                   m_maxBodyBytes + kInflateChunk));
            m_body.resize(before + kInflateChunk);
            z.next_out = reinterpret_cast<Bytef*>(m_body.data() + before);
            z.avail_out = uInt(kInflateChunk);
            const int status = inflate(&z, Z_NO_FLUSH);
            const bool filled = z.avail_out == 0;
            m_body.resize(before + kInflateChunk - qsizetype(z.avail_out));
            if (m_body.size() > m_maxBodyBytes)
                return fail(tooLarge(m_maxBodyBytes));
            if (status == Z_STREAM_END) {
                m_atMemberEnd = true;
                break;
            }
            if (status != Z_OK && status != Z_BUF_ERROR)
                return fail(unreadable(QStringLiteral("the ") + streamName(m_format) +
                                       QStringLiteral(" stream is broken")));
            // All input taken and nothing more to write out: wait for the next bytes.
            if (!filled && z.avail_in == 0)
                break;
        }
        bytes = bytes.sliced(size - qsizetype(z.avail_in));
    }
    return true;
}

bool BodyInflater::finish()
{
    if (m_error)
        return false;
    if (m_fed && !m_atMemberEnd)
        return fail(unreadable(QStringLiteral("the ") + streamName(m_format) +
                               QStringLiteral(" stream ends too soon")));
    return true;
}

} // namespace platform

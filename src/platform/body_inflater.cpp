/*
 * Inflates compressed answer bodies with zlib as their bytes arrive, and chains such inflaters
 * when several codings were applied. BodyDecoder::feed hands arriving bytes to the last stage;
 * pass carries the output down through the earlier stages into m_body, where takeBody collects it.
 * A stage checks its output against the limit before appending it, counting bytes already taken.
 * The first failure is kept, empties the body and makes later calls to feed and finish return
 * false. Call finish after the last byte, since only it notices a stream that was cut short.
 */
#include "platform/body_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Inflated a piece at a time, so that a bomb is stopped a piece past the limit.
constexpr qsizetype kInflateChunk = 32 * 1024;
// zlib counts its input in uInt.
constexpr qsizetype kLargestFeed = std::numeric_limits<uInt>::max();

QString streamName(BodyInflater::Format format)
{
    return format == BodyInflater::Format::gzip ? QStringLiteral("gzip") : QStringLiteral("deflate");
}

// The two bytes that open a zlib stream: the deflate method, a window zlib allows, and their check.
// A raw deflate stream never opens so: its first block would be a stored one with padding bits set.
bool opensZlibStream(uchar cmf, uchar flg)
{
    // For example 0x78 0x9c passes: the low nibble is 8 (Z_DEFLATED), the high nibble is 7, and
    // 0x789c is 30876, which is 31 * 996.
    return (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

} // namespace

// Keeps zlib out of the header. ready is true only after inflateInit2 succeeded, so it also tells
// the destructor whether inflateEnd is due.
struct BodyInflater::Stream {
    z_stream z{};
    bool ready = false;
    QByteArray scratch;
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
    // A deflate stream is started once its first bytes tell whether it is wrapped.
    if (format == Format::gzip)
        start(false);
}

BodyInflater::~BodyInflater()
{
    if (m_stream->ready)
        inflateEnd(&m_stream->z);
}

bool BodyInflater::start(bool raw)
{
    // inflateInit2 picks the wrapper from this number: 16 added means a gzip header and trailer, a
    // negative value means raw deflate with neither header nor checksum, and the plain value means
    // a zlib wrapper.
    const int windowBits = m_format == Format::gzip ? 16 + MAX_WBITS : raw ? -MAX_WBITS : MAX_WBITS;
    m_stream->ready = inflateInit2(&m_stream->z, windowBits) == Z_OK;
    if (!m_stream->ready)
        return fail(unreadable(QStringLiteral("the body could not be inflated")));
    return true;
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
    // A later failure does not replace the first reason.
    if (!m_error)
        m_error = std::move(error);
    m_body.clear();
    m_body.squeeze();
    return false;
}

QByteArray BodyInflater::takeBody()
{
    m_taken += m_body.size();
    return std::exchange(m_body, {});
}

bool BodyInflater::feed(QByteArrayView bytes)
{
    if (m_error)
        return false;
    // Empty input does not count as fed, so finish still accepts an answer without a body.
    m_fed = m_fed || !bytes.isEmpty();
    // Only a deflate body gets here: a gzip stream is started in the constructor, and if that
    // failed, m_error has already ended the call.
    if (!m_stream->ready) {
        // Takes no more than the head still lacks. If 0x78 arrives alone it is stored and the call
        // succeeds; the next call takes one more byte and can then choose the wrapper.
        const qsizetype taken = std::min<qsizetype>(bytes.size(), 2 - m_head.size());
        m_head += bytes.first(taken);
        bytes = bytes.sliced(taken);
        if (m_head.size() < 2)
            return true;
        if (!start(!opensZlibStream(uchar(m_head[0]), uchar(m_head[1]))))
            return false;
        // The two held bytes belong to the stream and must reach zlib before the rest. ready is
        // now true, so the nested call skips this branch and goes straight to inflating.
        const QByteArray head = std::exchange(m_head, {});
        if (!feed(head))
            return false;
    }
    z_stream& z = m_stream->z;
    while (!bytes.isEmpty()) {
        // The reset waits until more bytes arrive. Done at the member's end, it would clear the
        // flag that finish needs to accept a body ending exactly there.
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
        // Inflated through one chunk of scratch, so that a body fed in small pieces costs no chunk a
        // piece, and appended only once it is known to stay within the limit.
        QByteArray& scratch = m_stream->scratch;
        if (scratch.isEmpty())
            scratch.resize(kInflateChunk);
        for (;;) {
            z.next_out = reinterpret_cast<Bytef*>(scratch.data());
            z.avail_out = uInt(kInflateChunk);
            const int status = inflate(&z, Z_NO_FLUSH);
            // A full chunk may mean that zlib holds more output although its input is used up, so
            // the loop runs again. If exactly 32768 bytes were due, the second round produces
            // nothing and returns Z_BUF_ERROR, which is why that status is not a failure below.
            const bool filled = z.avail_out == 0;
            const qsizetype produced = kInflateChunk - qsizetype(z.avail_out);
            // With a limit of 100000, 60000 bytes taken and 10000 held, room is 30000, so a full
            // chunk of 32768 fails before it is appended. The same number caps how far the body's
            // capacity grows.
            const qint64 room = m_maxBodyBytes - m_taken - m_body.size();
            if (produced > room)
                return fail(tooLarge(m_maxBodyBytes));
            // Grown by doubling, but never beyond the limit.
            if (m_body.capacity() < m_body.size() + produced)
                m_body.reserve(qsizetype(std::min<qint64>(
                    std::max(2 * m_body.capacity(), m_body.size() + produced), m_body.size() + room)));
            m_body.append(scratch.constData(), produced);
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
        // Input is left over only when a member ended inside it: if 100 bytes were given and
        // avail_in is 30, the loop goes on with the last 30 as a new member.
        bytes = bytes.sliced(size - qsizetype(z.avail_in));
    }
    return true;
}

bool BodyInflater::finish()
{
    if (m_error)
        return false;
    // A deflate body of a single byte fails here too: it was fed, but no stream was ever started.
    if (m_fed && !m_atMemberEnd)
        return fail(unreadable(QStringLiteral("the ") + streamName(m_format) +
                               QStringLiteral(" stream ends too soon")));
    return true;
}

BodyDecoder::BodyDecoder(QByteArrayView contentEncoding, qint64 maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
    // Order and repeats are kept, as each entry is a layer to undo; empty entries are dropped, so
    // "gzip, , Identity" leaves just "gzip".
    for (const QByteArray& coding : contentEncoding.toByteArray().split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            m_codings.append(name);
    }
    // The constructor reports no error. It leaves fewer stages than codings, and feed turns that
    // mismatch into a failure once a byte of body arrives.
    if (m_codings.size() > maxCodings)
        return;
    for (const QByteArray& coding : std::as_const(m_codings)) {
        const auto format = BodyInflater::formatNamed(coding);
        if (!format) {
            m_stages.clear();
            return;
        }
        // Each stage gets the full limit, so the result between two codings is bounded as well as
        // the final body.
        m_stages.push_back(std::make_unique<BodyInflater>(*format, maxBodyBytes));
    }
}

BodyDecoder::~BodyDecoder() = default;

QByteArray BodyDecoder::takeBody()
{
    m_taken += m_body.size();
    return std::exchange(m_body, {});
}

// The error must come by value: callers pass one owned by a stage, and clearing m_stages destroys
// that stage.
bool BodyDecoder::fail(UrlError error)
{
    if (!m_error)
        m_error = std::move(error);
    m_body.clear();
    m_body.squeeze();
    m_stages.clear();
    return false;
}

bool BodyDecoder::feed(QByteArrayView bytes)
{
    if (m_error)
        return false;
    if (bytes.isEmpty())
        return true;
    m_fed = true;
    if (m_codings.isEmpty()) {
        // Without stages nothing else counts the bytes, so the limit is checked here before they
        // are appended.
        if (m_taken + m_body.size() + bytes.size() > m_maxBodyBytes)
            return fail(BodyInflater::tooLarge(m_maxBodyBytes));
        m_body += bytes;
        return true;
    }
    if (qsizetype(m_stages.size()) != m_codings.size()) {
        const QString named = QString::fromLatin1(m_codings.join(", "));
        if (m_codings.size() > maxCodings)
            return fail(BodyInflater::unreadable(
                QStringLiteral("it came coded %1 times over (\"%2\")").arg(m_codings.size()).arg(named)));
        return fail(BodyInflater::unreadable(QStringLiteral("it came in the \"") + named +
                                             QStringLiteral("\" encoding, which was not asked for")));
    }
    BodyInflater& outer = *m_stages.back();
    if (!outer.feed(bytes))
        return fail(*outer.error());
    return pass(qsizetype(m_stages.size()) - 1, outer.takeBody());
}

bool BodyDecoder::pass(qsizetype stage, QByteArray bytes)
{
    // For "deflate, gzip" the gzip stage is 1 and has already run; the loop feeds its output to
    // stage 0, then ends at -1, which is why the index is signed. It stops early when a stage has
    // nothing to give yet.
    for (qsizetype i = stage - 1; i >= 0 && !bytes.isEmpty(); --i) {
        BodyInflater& inner = *m_stages[size_t(i)];
        if (!inner.feed(bytes))
            return fail(*inner.error());
        bytes = inner.takeBody();
    }
    // This needs no limit check: stage 0 has already counted these bytes against the same limit.
    m_body += bytes;
    return true;
}

bool BodyDecoder::finish()
{
    if (m_error)
        return false;
    // Outermost first: a coding is whole only once the one applied over it has ended.
    for (auto it = m_stages.rbegin(); it != m_stages.rend(); ++it) {
        if (!(*it)->finish())
            return fail(*(*it)->error());
    }
    return true;
}

std::variant<QByteArray, UrlError> BodyDecoder::decoded(QByteArrayView contentEncoding, QByteArrayView body,
                                                        qint64 maxBodyBytes)
{
    BodyDecoder decoder(contentEncoding, maxBodyBytes);
    // finish runs only if feed succeeded, and either failure leaves an error to return. An empty
    // body comes back empty even under an unknown coding.
    if (!decoder.feed(body) || !decoder.finish())
        return *decoder.error();
    return decoder.takeBody();
}

} // namespace platform

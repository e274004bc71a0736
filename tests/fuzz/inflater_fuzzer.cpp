// The decoder of coded answer bodies. The first byte names the Content-Encoding, the second the size of
// the pieces the network hands over; the rest is the body. Read in pieces, it must read as it reads
// whole, never past the limit; and the rest, coded as named, must decode back to itself.
#include "fuzz/fuzz_input.h"
#include "platform/body_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using platform::BodyDecoder;
using platform::UrlError;

constexpr qint64 kLimit = 256 * 1024;

enum class Coding { gzip, zlib, raw };

struct Named {
    const char* contentEncoding;
    // How the body is coded for the round trip, first applied first; none named: it is not decodable.
    std::array<std::optional<Coding>, 2> codings;
    bool decodable = true;
};

const std::array<Named, 10> kNamed = {{
    {"", {}},
    {"identity", {}},
    {"gzip", {Coding::gzip}},
    {"X-Gzip", {Coding::gzip}},
    {"deflate", {Coding::zlib}},
    {"deflate", {Coding::raw}},
    {"gzip, gzip", {Coding::gzip, Coding::gzip}},
    {"deflate, gzip", {Coding::zlib, Coding::gzip}},
    {"identity, deflate", {Coding::raw}},
    {"br", {}, false},
}};

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray coded(QByteArrayView plain, Coding coding)
{
    z_stream stream{};
    const int windowBits = coding == Coding::gzip  ? 16 + MAX_WBITS
                           : coding == Coding::raw ? -MAX_WBITS
                                                   : MAX_WBITS;
    // Little memory: the inputs are small, and each costs a stream.
    require(deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 1, Z_DEFAULT_STRATEGY) == Z_OK, "deflateInit2");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    require(deflate(&stream, Z_FINISH) == Z_STREAM_END, "deflate");
    out.resize(out.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const Named& named = kNamed[data[0] % kNamed.size()];
    const QByteArrayView body = fuzz::bytes(data + 2, size - 2);
    // Small pieces, but not so many that a large seed takes the time of thousands of inputs.
    const qsizetype piece = std::max<qsizetype>(1 + data[1], body.size() / 64);

    const auto whole = BodyDecoder::decoded(named.contentEncoding, body, kLimit);
    if (const auto* read = std::get_if<QByteArray>(&whole))
        require(read->size() <= kLimit, "a body past the limit");
    else
        static_cast<void>(std::get<UrlError>(whole).description);

    BodyDecoder pieces(named.contentEncoding, kLimit);
    QByteArray taken;
    bool ok = true;
    for (qsizetype at = 0; ok && at < body.size(); at += piece) {
        ok = pieces.feed(body.sliced(at, std::min(piece, body.size() - at)));
        taken += pieces.takeBody();
    }
    ok = ok && pieces.finish();
    require(ok == std::holds_alternative<QByteArray>(whole), "read in pieces, it reads otherwise than whole");
    if (ok)
        require(taken + pieces.takeBody() == std::get<QByteArray>(whole), "read in pieces, another body");
    else
        require(pieces.error() && pieces.error()->code == std::get<UrlError>(whole).code,
                "read in pieces, another failure");

    // Within the limit, every body comes back from its coding.
    if (body.size() > kLimit)
        return 0;
    QByteArray sent = body.toByteArray();
    for (const auto& coding : named.codings) {
        if (coding)
            sent = coded(sent, *coding);
    }
    const auto back = BodyDecoder::decoded(named.contentEncoding, sent, kLimit);
    if (!named.decodable)
        require(body.isEmpty() == std::holds_alternative<QByteArray>(back), "an unknown coding was read");
    else
        require(std::holds_alternative<QByteArray>(back) && std::get<QByteArray>(back) == body,
                "a body coded as named does not decode back to itself");
    return 0;
}

// Every way an answer may come coded, read by both of the app's callers of the HTTP client: the API
// runner and the identity service. Each must read it the same way, as the client reads it.
#include "backend/http_identity_service.h"
#include "backend/network_request_manager.h"
#include "gzip_bodies.h"
#include "platform/body_inflater.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
#include "support/backend_support.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

using namespace std::chrono_literals;
using platform::UrlError;
using testsupport::gzipped;
using testsupport::LoopbackServer;

namespace {

// A deflate stream: zlib-wrapped, as the "deflate" coding is defined, or raw, as some servers send it.
QByteArray deflated(const QByteArray& plain, bool raw = false)
{
    // The value-initialised stream leaves zlib's allocator fields null, which selects its default
    // allocators. Negative window bits make deflateInit2 write bare deflate data, with neither the
    // two-byte zlib header nor the Adler-32 trailer.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 9, Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound is asked after deflateInit2, since the bound depends on the stream's settings.
    // A buffer of that size lets the single Z_FINISH call below end the stream, with no loop.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

// What both callers must make of an answer: the plain bytes, a refusal for size, or a refusal
// because the coding can't be undone.
enum class Read { body, tooLarge, unreadable };

struct Coded {
    const char* what;
    // No value sends no Content-Encoding header at all, whereas an empty string sends the header
    // with an empty value. Both must leave the body as it is.
    std::optional<QByteArray> contentEncoding;
    QByteArray body;
    Read read;
};

struct CompressedAnswers : testsupport::BackendTest {
    static constexpr qint64 limit = 64 * 1024;

    // Declaration order matters: the identity service takes its address from the server, and it
    // and the runner share the client, so both come after these. The client and the runner get the
    // same limit.
    LoopbackServer server;
    platform::MemorySecretStore secrets;
    std::shared_ptr<platform::NetworkHttpClient> http =
        std::make_shared<platform::NetworkHttpClient>(platform::NetworkHttpClient::Limits{20s, 20s, limit});
    backend::NetworkRequestManager runner{http, limit};
    backend::HttpIdentityService identity{server.url(u"/identity/v1"_qs), http,
                                          backend::IdentityServiceOptions{u"p"_qs, u"a"_qs, u"k"_qs},
                                          defaults, secrets};
};

} // namespace

TEST_F(CompressedAnswers, TheRunnerAndTheIdentityServiceReadEveryCodingTheSameWay)
{
    // One body serves both callers: the runner's result is compared byte for byte, while the
    // identity service has to parse v-1 out of it. Split at 9 for the two-member case, the first
    // part is just {"verific, so reading one member isn't enough.
    const QByteArray plain = R"({"verificationId":"v-1"})";
    const QByteArray noise = testsupport::twoLetterNoise(4 * limit);
    // Codings are listed in the order they were applied, so the last one is undone first:
    // "deflate, gzip" goes with gzipped(deflated(plain)). Three layers are read and four refused.
    // The cuts differ by format: 6 bytes off gzip and 3 off zlib damage only the trailing checksum
    // fields (8 and 4 bytes), while raw deflate has no trailer and loses compressed data. The 16
    // MiB bomb travels as some tens of kB at most, so its size shows only while inflating.
    const std::vector<Coded> cases = {
        {"no coding", std::nullopt, plain, Read::body},
        {"identity", "identity", plain, Read::body},
        {"empty", "", plain, Read::body},
        {"gzip", "gzip", gzipped(plain), Read::body},
        {"x-gzip, in capitals, spaced", " X-GZIP ", gzipped(plain), Read::body},
        {"gzip in two members", "gzip", gzipped(plain.left(9)) + gzipped(plain.mid(9)), Read::body},
        {"deflate, zlib-wrapped", "deflate", deflated(plain), Read::body},
        {"deflate, raw", "deflate", deflated(plain, true), Read::body},
        {"gzip, gzip", "gzip, gzip", gzipped(gzipped(plain)), Read::body},
        {"gzip,gzip without a space", "gzip,gzip", gzipped(gzipped(plain)), Read::body},
        {"deflate, gzip", "deflate, gzip", gzipped(deflated(plain)), Read::body},
        {"gzip, deflate (raw)", "gzip, deflate", deflated(gzipped(plain), true), Read::body},
        {"identity around gzip", "identity, gzip, identity", gzipped(plain), Read::body},
        {"gzip three times", "gzip, gzip, gzip", gzipped(gzipped(gzipped(plain))), Read::body},
        {"gzip four times", "gzip, gzip, gzip, gzip", gzipped(gzipped(gzipped(gzipped(plain)))),
         Read::unreadable},
        {"gzip, gzip, coded once", "gzip, gzip", gzipped(plain), Read::unreadable},
        {"gzip naming a deflate body", "gzip", deflated(plain), Read::unreadable},
        {"deflate naming a gzip body", "deflate", gzipped(plain), Read::unreadable},
        {"gzip naming a plain body", "gzip", plain, Read::unreadable},
        {"deflate naming a plain body", "deflate", plain, Read::unreadable},
        {"gzip cut short", "gzip", gzipped(plain).chopped(6), Read::unreadable},
        {"deflate cut short", "deflate", deflated(plain).chopped(3), Read::unreadable},
        {"raw deflate cut short", "deflate", deflated(plain, true).chopped(2), Read::unreadable},
        {"gzip, gzip with the inner one cut short", "gzip, gzip", gzipped(gzipped(plain).chopped(6)),
         Read::unreadable},
        {"gzip followed by junk", "gzip", gzipped(plain) + "junk", Read::unreadable},
        {"br", "br", plain, Read::unreadable},
        {"compress", "compress", plain, Read::unreadable},
        {"zstd", "zstd", plain, Read::unreadable},
        {"gzip, then br", "gzip, br", gzipped(plain), Read::unreadable},
        {"br, then gzip", "br, gzip", gzipped(plain), Read::unreadable},
        {"plain over the limit", std::nullopt, noise, Read::tooLarge},
        {"gzip over the limit", "gzip", gzipped(noise), Read::tooLarge},
        {"deflate over the limit", "deflate", deflated(noise), Read::tooLarge},
        {"raw deflate over the limit", "deflate", deflated(noise, true), Read::tooLarge},
        {"gzip bomb", "gzip", testsupport::gzippedZeros(16 * 1024 * 1024), Read::tooLarge},
        {"gzip, gzip bomb", "gzip, gzip", gzipped(testsupport::gzippedZeros(64 * 1024 * 1024)),
         Read::tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer::Headers headers = {{"Content-Type", "application/json"}};
        if (c.contentEncoding)
            headers.append({QByteArray("Content-Encoding"), *c.contentEncoding});
        const auto answer = LoopbackServer::Answer::respond(200, c.body, headers);
        // The same answer stands at both paths, because each caller asks at its own address.
        server.setAnswer(u"/api/verifications"_qs, answer);
        server.setAnswer(u"/identity/v1/verifications"_qs, answer);

        platform::HttpRequest request;
        request.url = server.url(u"/api/verifications"_qs);
        const auto fromRunner = await(runner.request(request, 0));
        // The last request is the runner's only because the identity service hasn't asked yet, so
        // this check must stay ahead of verifyPhoneNumber.
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "gzip, deflate");

        // The outer optional tells whether the callback has run; the inner two are the id and the
        // error it was given.
        std::optional<std::pair<std::optional<QString>, std::optional<backend::IdentityServiceError>>>
            fromIdentity;
        identity.verifyPhoneNumber(
            u"+61400000001"_qs, [&](const auto& id, const auto& error) { fromIdentity.emplace(id, error); });
        ASSERT_TRUE(settle([&] { return fromIdentity.has_value(); })) << "no answer";
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "gzip, deflate");

        if (c.read == Read::body) {
            EXPECT_EQ(fromRunner.value, plain)
                << (fromRunner.error ? fromRunner.error->description().toStdString() : "");
            EXPECT_EQ(fromIdentity->first, u"v-1"_qs)
                << (fromIdentity->second ? fromIdentity->second->message.toStdString() : "");
            continue;
        }
        // The pointer is null if the runner succeeded, and the assertion then ends the test before
        // the pointer is used.
        const UrlError* error = fromRunner.error ? fromRunner.error->urlError() : nullptr;
        ASSERT_NE(error, nullptr) << "the runner read it";
        if (c.read == Read::tooLarge) {
            EXPECT_EQ(error->code, UrlError::DataLengthExceedsMaximum) << error->description.toStdString();
        } else {
            EXPECT_EQ(error->code, UrlError::BadServerResponse) << error->description.toStdString();
            // Only the start is compared, since the detail after the bracket may differ from one
            // unreadable body to another.
            EXPECT_TRUE(
                error->description.startsWith(u"The server sent an answer that could not be read. ("_qs))
                << error->description.toStdString();
        }
        // The identity service fails with the client's own words for it.
        ASSERT_TRUE(fromIdentity->second.has_value()) << "the identity service read it";
        EXPECT_FALSE(fromIdentity->first.has_value());
        EXPECT_EQ(fromIdentity->second->code, backend::IdentityServiceError::networkError);
        EXPECT_EQ(fromIdentity->second->message, error->description);
    }
}

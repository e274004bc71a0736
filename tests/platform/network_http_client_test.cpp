/*
 * Checks the HTTP client over real sockets on the loopback address: what it sends, which results
 * are answers and which are errors, and how it handles limits, codings, cancelling and redirects.
 * Most tests script a LoopbackServer, send a request through run(), which turns the event loop
 * until the callback fires, and then compare the outcome with the requests the server logged. The
 * larger tests loop over tables of named cases. The BodyDecoder test feeds bytes straight in,
 * without a socket.
 */
#include "backend/gzip_bodies.h"
#include "platform/body_inflater.h"
#include "platform/network_http_client.h"
#include "support/loopback_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace std::chrono_literals;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::UrlError;
using testsupport::LoopbackServer;

namespace {

// Sends one request and turns the loop until its single result arrives.
struct Outcome {
    // Stays empty if the wait ran out, so the tests check the number of deliveries or this
    // optional before they dereference it.
    std::optional<platform::HttpResult> result;
    // A count rather than a flag, so that two deliveries in the same turn of the loop do not pass
    // for one.
    int deliveries = 0;
    bool deliveredDuringSend = false;
};

// Returns after the first delivery or after waitMs, whichever comes first. The handle must live
// through the wait, because dropping it cancels the request. It is declared after out and so
// destroyed before it: after a timeout no late callback can write to a variable that is gone.
Outcome run(platform::HttpClient& client, const HttpRequest& request, int waitMs = 5000)
{
    Outcome out;
    // True only while send() is on the stack. The callback copies it, which tells a result
    // delivered inside the call from one delivered on a later turn.
    bool sending = true;
    auto handle = client.send(request, [&](platform::HttpResult r) {
        ++out.deliveries;
        out.deliveredDuringSend = sending;
        out.result = std::move(r);
    });
    sending = false;
    (void)QTest::qWaitFor([&] { return out.deliveries > 0; }, waitMs);
    return out;
}

HttpRequest get(const QUrl& url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

} // namespace

TEST(NetworkHttpClient, SendsMethodHeadersAndBodyExactlyAndDeliversTheAnswer)
{
    LoopbackServer server;
    server.setAnswer("POST", "/authenticate",
                     LoopbackServer::Answer::respond(200, R"({"jwtToken":"t"})", {{"X-Trace", "abc"}}));
    platform::NetworkHttpClient client;

    HttpRequest request;
    request.method = "POST";
    // The plus sign of the time zone is written as %2B and must arrive still escaped, as the check
    // on the query shows. A bare '+' in a query is often read as a space.
    request.url = server.url("/authenticate?flavour=lumra&time=2023-05-01T08:30:00%2B10:00");
    request.headers = {{"client_id", "4c756d7261446576436c69656e743031"},
                       {"client_secret", "Secret1"},
                       {"deviceOS", "iOS"},
                       {"recordedTimestamp", "2023-05-01T08:30:00+10:00"},
                       {"product", ""},
                       {"Content-Type", "application/json"}};
    request.body = R"({"method": "maas-firebase"})";

    const Outcome out = run(client, request);
    ASSERT_EQ(out.deliveries, 1);
    EXPECT_FALSE(out.deliveredDuringSend);
    const auto* response = std::get_if<HttpResponse>(&*out.result);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"jwtToken":"t"})");
    // Asked for in lower case although the server sent X-Trace, because header names match
    // regardless of case.
    EXPECT_EQ(response->header("x-trace"), "abc");

    ASSERT_EQ(server.requests().size(), 1);
    const auto& seen = server.requests().front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/authenticate");
    EXPECT_EQ(seen.query, "flavour=lumra&time=2023-05-01T08:30:00%2B10:00");
    EXPECT_EQ(seen.body, request.body);
    // Our headers arrive with their exact names and values, in order (the transport may add its own).
    LoopbackServer::Headers ours;
    for (const auto& h : seen.headers) {
        // Keeps the headers whose names the request also has, so that those added by the
        // transport, such as Host, drop out. The product header has an empty value and is let in
        // by name, so the filter does not depend on how header() reports an empty value.
        if (!request.header(h.first).isNull() || h.first == "product")
            ours.append(h);
    }
    EXPECT_EQ(ours, request.headers);
}

TEST(NetworkHttpClient, EveryHttpStatusIsAnAnswerNotAFailure)
{
    LoopbackServer server;
    platform::NetworkHttpClient client;
    for (const int status : {201, 204, 400, 401, 404, 409, 500, 503}) {
        SCOPED_TRACE(status);
        // HTTP allows no body with a 204, so this status alone is scripted and expected without
        // one.
        const QByteArray body = status == 204 ? QByteArray() : R"({"errors":[{"title":"t","detail":"d"}]})";
        server.setAnswer("/status", LoopbackServer::Answer::json(status, body));
        const Outcome out = run(client, get(server.url("/status")));
        ASSERT_EQ(out.deliveries, 1);
        const auto* response = std::get_if<HttpResponse>(&*out.result);
        // GoogleTest evaluates the streamed text only when the assertion fails, so std::get does
        // not throw on a good answer.
        ASSERT_NE(response, nullptr) << std::get<UrlError>(*out.result).code;
        EXPECT_EQ(response->status, status);
        EXPECT_EQ(response->body, body);
    }
}

TEST(NetworkHttpClient, MethodsCarryTheirBodies)
{
    LoopbackServer server;
    server.setDefaultAnswer(LoopbackServer::Answer::respond(204));
    platform::NetworkHttpClient client;
    for (const QByteArray method : {"GET", "PUT", "DELETE", "PATCH", "POST"}) {
        HttpRequest r = get(server.url("/user/favourites"));
        r.method = method;
        // The body names its method, such as [PUT], so a body that went out with the wrong request
        // would be noticed.
        r.body = method == "GET" ? QByteArray() : "[" + method + "]";
        const Outcome out = run(client, r);
        ASSERT_TRUE(out.result && std::holds_alternative<HttpResponse>(*out.result)) << method.constData();
        EXPECT_EQ(server.requests().back().method, method);
        EXPECT_EQ(server.requests().back().body, r.body);
    }
    // Sequential requests share one kept-alive connection.
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(NetworkHttpClient, TransportFailuresBecomeUrlErrors)
{
    // Three clocks can end a stalled request: the idle limit, the limit on the whole transfer, and
    // the request's own timeout. In the tables below limits are written idle first, then whole
    // transfer. Each stall case sets one clock to 150 ms and leaves the others at 20 s or more, so
    // within the 5 s that run() waits only the clock under test can fire.
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        platform::NetworkHttpClient::Limits limits;
        std::chrono::milliseconds requestTimeout;
        int code;
    };
    const std::vector<Case> cases = {
        {"dropped connection",
         LoopbackServer::Answer::drop(),
         {20s, 20s},
         60s,
         UrlError::NetworkConnectionLost},
        {"stall, whole-transfer limit",
         LoopbackServer::Answer::stall(),
         {20s, 150ms},
         60s,
         UrlError::TimedOut},
        {"stall, idle limit", LoopbackServer::Answer::stall(), {150ms, 20s}, 60s, UrlError::TimedOut},
        {"stall, request timeout", LoopbackServer::Answer::stall(), {20s, 20s}, 150ms, UrlError::TimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.setAnswer("/departures", c.answer);
        platform::NetworkHttpClient client(c.limits);
        HttpRequest r = get(server.url("/departures"));
        r.timeout = c.requestTimeout;
        const Outcome out = run(client, r);
        ASSERT_EQ(out.deliveries, 1);
        const auto* error = std::get_if<UrlError>(&*out.result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code, c.code);
        EXPECT_FALSE(error->description.isEmpty());
    }
}

TEST(NetworkHttpClient, AddressesThatCannotBeReached)
{
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The probe stops listening at the end of the
        // scope, which leaves a port number where a connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const std::vector<std::pair<QUrl, int>> cases = {
        {QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), UrlError::CannotConnectToHost},
        {QUrl(QStringLiteral("ftp://127.0.0.1/file")), UrlError::UnsupportedUrl},
        {QUrl(QStringLiteral("/api/relative")), UrlError::BadUrl},
    };
    platform::NetworkHttpClient client;
    for (const auto& [url, code] : cases) {
        SCOPED_TRACE(url.toString().toStdString());
        const Outcome out = run(client, get(url));
        ASSERT_EQ(out.deliveries, 1);
        // An unsupported or relative address can be rejected without any network traffic, but
        // callers still get the error after send() has returned, as with every other result.
        EXPECT_FALSE(out.deliveredDuringSend);
        ASSERT_TRUE(std::holds_alternative<UrlError>(*out.result));
        EXPECT_EQ(std::get<UrlError>(*out.result).code, code);
    }
}

TEST(NetworkHttpClient, CancellingDeliversNothing)
{
    LoopbackServer server;
    server.setAnswer("/stall", LoopbackServer::Answer::stall());
    server.setAnswer("/ok", LoopbackServer::Answer::respond(200, "ok"));
    platform::NetworkHttpClient client;

    int cancelledDeliveries = 0;
    auto explicitCancel =
        client.send(get(server.url("/stall")), [&](platform::HttpResult) { ++cancelledDeliveries; });
    {
        auto dropped =
            client.send(get(server.url("/stall")), [&](platform::HttpResult) { ++cancelledDeliveries; });
        // Waits until both requests have reached the server, so that what is cancelled next are
        // transfers under way and not requests still waiting to be sent.
        ASSERT_TRUE(server.waitForRequests(2));
    } // dropping the handle cancels too
    explicitCancel.cancel();
    // Cancelling twice through the same handle must have no further effect.
    explicitCancel.cancel();

    // A later request completes; nothing of the cancelled ones arrived meanwhile.
    const Outcome out = run(client, get(server.url("/ok")));
    ASSERT_EQ(out.deliveries, 1);
    EXPECT_EQ(cancelledDeliveries, 0);
}

TEST(LoopbackServer, QueuedAnswersComeFirstInOrderThenTheFixedOnePerMethod)
{
    LoopbackServer server;
    server.setAnswer("/user/favourites", LoopbackServer::Answer::respond(200, "fixed"));
    server.setAnswer("PUT", "/user/favourites", LoopbackServer::Answer::respond(204));
    server.enqueue("GET", "/user/favourites", LoopbackServer::Answer::respond(500, "first"));
    server.enqueue("/user/favourites", LoopbackServer::Answer::respond(404, "second"));
    platform::NetworkHttpClient client;

    std::vector<std::pair<int, QByteArray>> seen;
    // The first GET takes the answer queued for GET, and the second takes the one queued without a
    // method. By then the queue is empty: PUT gets the fixed answer of its own method, and the
    // last GET falls back to the general fixed one.
    for (const QByteArray method : {"GET", "GET", "PUT", "GET"}) {
        HttpRequest r = get(server.url("/user/favourites"));
        r.method = method;
        const Outcome out = run(client, r);
        ASSERT_TRUE(out.result && std::holds_alternative<HttpResponse>(*out.result));
        const auto& response = std::get<HttpResponse>(*out.result);
        seen.emplace_back(response.status, response.body);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, QByteArray>>{
                        {500, "first"}, {404, "second"}, {204, ""}, {200, "fixed"}}));
}

TEST(NetworkHttpClient, AConnectionCutOffMidAnswerIsLostNotAnAnswer)
{
    LoopbackServer server;
    // Queued to be used once, ahead of the fixed answer. A client that quietly tried again would
    // receive "second attempt" and hide the loss. The request is a POST, which may have taken
    // effect already and so must not be repeated; the count of one request at the end confirms
    // that.
    server.enqueue("/locations", LoopbackServer::Answer::cutOff());
    server.setAnswer("/locations", LoopbackServer::Answer::respond(200, "second attempt"));
    platform::NetworkHttpClient client;
    HttpRequest r = get(server.url("/locations"));
    r.method = "POST";
    r.body = "{}";
    const Outcome out = run(client, r);
    ASSERT_TRUE(out.result.has_value());
    ASSERT_TRUE(std::holds_alternative<UrlError>(*out.result));
    EXPECT_EQ(std::get<UrlError>(*out.result).code, UrlError::NetworkConnectionLost);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(NetworkHttpClient, AnAnswerOverTheBodyLimitFailsAtOnce)
{
    // The expected message below spells this value out as 65536 bytes, so the two have to change
    // together.
    constexpr qint64 limit = 64 * 1024;
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        std::optional<int> code; // nothing: the answer comes through
    };
    const std::vector<Case> cases = {
        {"at the limit", LoopbackServer::Answer::respond(200, QByteArray(limit, 'a')), std::nullopt},
        {"one byte over", LoopbackServer::Answer::respond(200, QByteArray(limit + 1, 'a')),
         UrlError::DataLengthExceedsMaximum},
        {"error status over", LoopbackServer::Answer::respond(500, QByteArray(limit + 1, 'e')),
         UrlError::DataLengthExceedsMaximum},
        // The announced length alone ends it: no waiting for a gigabyte that never comes.
        {"announced", LoopbackServer::Answer::respond(200, "{", {{"Content-Length", "1000000000"}}),
         UrlError::DataLengthExceedsMaximum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.setAnswer("/pois", c.answer);
        // The third limit is the size of the body. Both time limits are well beyond the 5 s that
        // run() waits, so an error that arrives in time comes from the size and not from a clock.
        platform::NetworkHttpClient client({20s, 20s, limit});
        const Outcome out = run(client, get(server.url("/pois")));
        ASSERT_EQ(out.deliveries, 1);
        if (!c.code) {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            ASSERT_NE(response, nullptr);
            // Exactly 65536 bytes still come through, while the next case, with 65537, fails: the
            // limit itself is allowed.
            EXPECT_EQ(response->body.size(), limit);
            continue;
        }
        const auto* error = std::get_if<UrlError>(&*out.result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code, *c.code) << error->description.toStdString();
        EXPECT_TRUE(error->description.contains(u"larger than the limit of 65536 bytes"_qs))
            << error->description.toStdString();
    }
}

TEST(NetworkHttpClient, AnEndlessAnswerWithoutLengthIsCutOffSoonAfterTheLimit)
{
    // Streams a body without a length until the client hangs up (or a bound is reached).
    constexpr qint64 limit = 1024 * 1024;
    // Stops the server's own sending at 256 MiB, so that a client which never hangs up makes the
    // test fail instead of running on.
    constexpr qint64 bound = 256 * 1024 * 1024;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    qint64 sent = 0;
    bool hungUp = false;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        const QByteArray chunk(64 * 1024, 'x');
        // Writes another 64 KiB only while less than one chunk waits in the socket, so Qt's buffer
        // stays below two chunks. That keeps the sent counter close to what has really left for
        // the client, which the last check relies on. Once the bound is reached the server closes
        // the connection itself.
        auto more = [socket, chunk, &sent] {
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() >= chunk.size())
                return;
            if (sent >= bound)
                socket->disconnectFromHost();
            else
                sent += socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, more] {
            if (socket->readAll().contains("\r\n\r\n")) {
                // With no Content-Length and with Connection: close, the body ends only when the
                // connection does. The client cannot know the size in advance and has to count
                // bytes as they come.
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                more();
            }
        });
        // Keeps the stream going: whenever bytes leave the buffer, the next chunk is written,
        // until the client disconnects or the bound is reached.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [&hungUp] { hungUp = true; });
    });

    platform::NetworkHttpClient client({20s, 20s, limit});
    const Outcome out = run(
        client, get(QUrl(QStringLiteral("http://127.0.0.1:%1/journeys").arg(server.serverPort()))), 20000);
    ASSERT_EQ(out.deliveries, 1);
    const auto* error = std::get_if<UrlError>(&*out.result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, UrlError::DataLengthExceedsMaximum);
    // The client may deliver its error before the server's socket has seen the close, so the
    // hang-up gets a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&hungUp] { return hungUp; }, 5000));
    // What was sent past the limit is what the sockets' buffers held when the client hung up.
    EXPECT_LT(sent, 32 * limit);
}

namespace {

// The body as "Content-Encoding: deflate" carries it (a zlib stream).
QByteArray deflated(const QByteArray& plain)
{
    // qCompress puts four bytes with the plain length in front of the zlib stream. They are not
    // part of the HTTP coding, so they are cut off.
    return qCompress(plain, 9).mid(4);
}

} // namespace

TEST(NetworkHttpClient, ACompressedAnswerIsLimitedByItsInflatedSizeAndOneBrokenOrCutShortFails)
{
    constexpr qint64 limit = 64 * 1024;
    const LoopbackServer::Headers deflate = {{"Content-Encoding", "deflate"}};
    const LoopbackServer::Headers gzip = {{"Content-Encoding", "gzip"}};
    const QByteArray json = R"({"ok":true})";
    // What the caller must get: the plain JSON, an error for exceeding the size limit, or an error
    // for a body that cannot be decoded. The last two are DataLengthExceedsMaximum and
    // BadServerResponse in the checks below.
    enum class Result { body, tooLarge, unreadable };
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        Result result;
    };
    // A gzip member ends in eight bytes of checksum and length, so chopping ten also takes two
    // bytes of its data. A zlib stream ends in a four-byte checksum, so chopping four leaves the
    // data whole and removes only the check. Both must fail: a body that happens to inflate
    // completely is still not accepted when its end is missing. Gzip members may follow one
    // another and then read as one body.
    const std::vector<Case> cases = {
        {"deflate", LoopbackServer::Answer::respond(200, deflated(json), deflate), Result::body},
        {"gzip", LoopbackServer::Answer::respond(200, testsupport::gzipped(json), gzip), Result::body},
        {"two gzip members",
         LoopbackServer::Answer::respond(
             200, testsupport::gzipped(json.left(5)) + testsupport::gzipped(json.mid(5)), gzip),
         Result::body},
        // Every answer that inflates past the limit is too large, whatever its ratio.
        {"too large once inflated",
         LoopbackServer::Answer::respond(200, deflated(testsupport::twoLetterNoise(256 * 1024)), deflate),
         Result::tooLarge},
        {"bomb", LoopbackServer::Answer::respond(200, deflated(QByteArray(1024 * 1024, '\0')), deflate),
         Result::tooLarge},
        {"large bomb",
         LoopbackServer::Answer::respond(200, deflated(QByteArray(64 * 1024 * 1024, '\0')), deflate),
         Result::tooLarge},
        {"gzip bomb", LoopbackServer::Answer::respond(200, testsupport::gzippedZeros(16 * 1024 * 1024), gzip),
         Result::tooLarge},
        {"bomb with an error status",
         LoopbackServer::Answer::respond(500, deflated(QByteArray(1024 * 1024, '\0')), deflate),
         Result::tooLarge},
        {"not gzip at all", LoopbackServer::Answer::respond(200, R"({"refreshToken":"r.t"})", gzip),
         Result::unreadable},
        {"check bytes wrong",
         LoopbackServer::Answer::respond(200, deflated(QByteArray(4096, 'a')).chopped(8) + "xxxxxxxx",
                                         deflate),
         Result::unreadable},
        // A whole HTTP answer whose stream stops short: the server's body, not the one it meant.
        {"gzip cut short", LoopbackServer::Answer::respond(200, testsupport::gzipped(json).chopped(10), gzip),
         Result::unreadable},
        {"gzip cut short within its data",
         LoopbackServer::Answer::respond(
             200, testsupport::gzipped(testsupport::twoLetterNoise(8192)).left(600), gzip),
         Result::unreadable},
        {"deflate cut short", LoopbackServer::Answer::respond(200, deflated(json).chopped(4), deflate),
         Result::unreadable},
        {"cut short with an error status",
         LoopbackServer::Answer::respond(503, testsupport::gzipped(json).chopped(10), gzip),
         Result::unreadable},
        {"followed by junk", LoopbackServer::Answer::respond(200, testsupport::gzipped(json) + "junk", gzip),
         Result::unreadable},
        {"an encoding not asked for",
         LoopbackServer::Answer::respond(200, json, {{"Content-Encoding", "br"}}), Result::unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shows that the size errors come from inflating and not from the bytes received. Deflate
        // shrinks zeros by about 1032 to 1 at best, so the 64 MiB case comes to roughly 65,000
        // bytes, just under the 65536 allowed; a larger one would fail here.
        ASSERT_LT(c.answer.body.size(), limit) << "on the wire, every body is within the limit";
        LoopbackServer server;
        server.setAnswer("/pois", c.answer);
        platform::NetworkHttpClient client({20s, 20s, limit});
        const Outcome out = run(client, get(server.url("/pois")));
        ASSERT_EQ(out.deliveries, 1);
        // The request sets no headers, so this list is the client's own. The "br" case is
        // unreadable because that coding is not in it.
        EXPECT_EQ(server.requests().front().header("Accept-Encoding"), "gzip, deflate");
        if (c.result == Result::body) {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            ASSERT_NE(response, nullptr) << std::get<UrlError>(*out.result).description.toStdString();
            EXPECT_EQ(response->body, json);
            // The body handed over is already inflated. If the header were left in place, a caller
            // could take the JSON for compressed data.
            EXPECT_TRUE(response->header("Content-Encoding").isNull());
            continue;
        }
        const auto* error = std::get_if<UrlError>(&*out.result);
        // Records a failure and moves on to the next case, where an ASSERT would end the whole
        // test at the first wrong answer.
        if (!error) {
            const auto& response = std::get<HttpResponse>(*out.result);
            ADD_FAILURE() << "an answer came through: status " << response.status << ", "
                          << response.body.size() << " bytes";
            continue;
        }
        if (c.result == Result::tooLarge) {
            EXPECT_EQ(error->code, UrlError::DataLengthExceedsMaximum) << error->description.toStdString();
            EXPECT_EQ(error->description, u"The server's answer is larger than the limit of 65536 bytes."_qs);
        } else {
            // Only the start of this message is compared, since the part in brackets differs with
            // the reason.
            EXPECT_EQ(error->code, UrlError::BadServerResponse) << error->description.toStdString();
            EXPECT_TRUE(
                error->description.startsWith(u"The server sent an answer that could not be read. ("_qs))
                << error->description.toStdString();
        }
    }
}

TEST(NetworkHttpClient, ACallerThatNamesACodingGetsTheBodyAsItCame)
{
    LoopbackServer server;
    // Cut short on purpose. Had the client tried to decode it, the result would be an error, so
    // getting these exact bytes back shows that it left the body alone.
    const QByteArray coded = testsupport::gzipped(QByteArray(R"({"ok":true})")).chopped(10);
    server.setAnswer("/pois", LoopbackServer::Answer::respond(200, coded, {{"Content-Encoding", "gzip"}}));
    // The request for this one names no coding, so the client does the decoding. An empty body
    // must then not count as a gzip stream that was cut short.
    server.setAnswer("/none", LoopbackServer::Answer::respond(204, {}, {{"Content-Encoding", "gzip"}}));
    platform::NetworkHttpClient client;
    HttpRequest r = get(server.url("/pois"));
    // A caller that sets Accept-Encoding takes over the decoding too: the client sends the header
    // as given and does not touch the body.
    r.headers = {{"Accept-Encoding", "gzip"}};
    Outcome out = run(client, r);
    ASSERT_TRUE(out.result && std::holds_alternative<HttpResponse>(*out.result));
    EXPECT_EQ(std::get<HttpResponse>(*out.result).body, coded);
    EXPECT_EQ(server.requests().back().header("Accept-Encoding"), "gzip");
    // No body at all, whatever coding it names, is an empty answer.
    out = run(client, get(server.url("/none")));
    ASSERT_TRUE(out.result && std::holds_alternative<HttpResponse>(*out.result));
    EXPECT_EQ(std::get<HttpResponse>(*out.result).status, 204);
}

namespace {

// Takes connections on an address, keeps every byte that reaches it and answers each request with 200.
struct RecordingListener {
    QTcpServer server;
    int connections = 0;
    QByteArray received;

    // Port 0 takes any free port. The check is an EXPECT because the ASSERT macros return from the
    // function, which a constructor does not allow.
    RecordingListener(const QHostAddress& address, quint16 port)
    {
        EXPECT_TRUE(server.listen(address, port)) << server.errorString().toStdString();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // One signal can stand for several waiting connections, so they are taken until none
            // is left. Each is counted even if it never sends a byte.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray bytes = socket->readAll();
                    received += bytes;
                    if (bytes.contains("\r\n\r\n"))
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\ntaken");
                });
            }
        });
    }
};

} // namespace

TEST(NetworkHttpClient, ARedirectToAnotherOriginIsRefusedAndNothingReachesIt)
{
    LoopbackServer home;
    // Another port on the same host, and another host (127.0.0.2) on the same port.
    RecordingListener otherPort(QHostAddress::LocalHost, 0);
    RecordingListener otherHost(QHostAddress(u"127.0.0.2"_qs), home.port());
    const auto at = [](const QString& origin) { return (origin + u"/collect?from=redirect"_qs).toLatin1(); };
    const QByteArray toOtherPort =
        at(QStringLiteral("http://127.0.0.1:%1").arg(otherPort.server.serverPort()));
    const QByteArray toOtherHost = at(QStringLiteral("http://127.0.0.2:%1").arg(home.port()));
    const QByteArray toOtherScheme = at(QStringLiteral("https://127.0.0.1:%1").arg(home.port()));
    struct Case {
        const char* what;
        QByteArray method;
        int status;
        QByteArray location;
    };
    const std::vector<Case> cases = {
        {"302 to another port", "GET", 302, toOtherPort},
        {"301 to another host", "GET", 301, toOtherHost},
        {"303 after a POST", "POST", 303, toOtherHost},
        {"307 keeping the POST", "POST", 307, toOtherHost},
        {"308 keeping the PUT", "PUT", 308, toOtherPort},
        {"another scheme on the same port", "GET", 302, toOtherScheme},
        {"a second hop that leaves it", "POST", 307, "/token/v2"},
    };
    // Used by the last case only: its first redirect stays within the origin and is followed to
    // this path, whose own redirect leaves the origin and must be refused. The check therefore has
    // to be made on every hop, not just the first.
    home.setAnswer("/token/v2", LoopbackServer::Answer::respond(307, {}, {{"Location", toOtherHost}}));
    platform::NetworkHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.setAnswer("/token", LoopbackServer::Answer::respond(c.status, {}, {{"Location", c.location}}));
        // The server's log runs on through the loop, so each case counts from here. One request is
        // expected, or two when the Location starts with '/', as in the case with a second hop.
        const qsizetype before = home.requests().size();
        HttpRequest r = get(home.url(u"/token?userId=u1&deviceId=d1"_qs));
        r.method = c.method;
        // Recognizable values go in the headers, the query and, except for GET, the body. Whatever
        // reaches a listener is printed when the last check fails.
        r.headers = {{"Authorization", "Bearer id.token"}, {"client_secret", "Secret1"}};
        r.body = c.method == "GET" ? QByteArray() : R"({"refreshToken":"r.t"})";
        const Outcome out = run(client, r);
        ASSERT_EQ(out.deliveries, 1);
        if (const auto* error = std::get_if<UrlError>(&*out.result)) {
            EXPECT_EQ(error->code, UrlError::BadServerResponse);
            EXPECT_TRUE(error->description.contains(u"another server"_qs))
                << error->description.toStdString();
        } else {
            ADD_FAILURE() << "an answer came through, status " << std::get<HttpResponse>(*out.result).status;
        }
        // Not even to the same port under another scheme.
        EXPECT_EQ(home.requests().size(), before + (c.location.startsWith('/') ? 2 : 1));
    }
    // A moment more in which a follow-up could still arrive.
    QTest::qWait(100);
    // Counts connections and not requests, so even one that was opened and closed without a byte
    // would fail the test.
    EXPECT_EQ(otherPort.connections + otherHost.connections, 0)
        << (otherPort.received + otherHost.received).toStdString();
}

TEST(NetworkHttpClient, ARedirectWithinTheOriginIsFollowedWithTheRequestIntact)
{
    LoopbackServer server;
    // The redirect's body is compressed and says so, while the final answer is plain. The client
    // must forget both the first body and its coding when it moves on, or it would try to inflate
    // the JSON.
    server.setAnswer("/token", LoopbackServer::Answer::respond(
                                   307, testsupport::gzipped(QByteArray("moved")),
                                   {{"Location", "/token/v2?x=1"}, {"Content-Encoding", "gzip"}}));
    server.setAnswer("/token/v2", LoopbackServer::Answer::respond(200, R"({"idToken":"i"})"));
    platform::NetworkHttpClient client;
    HttpRequest r = get(server.url(u"/token"_qs));
    r.method = "POST";
    r.headers = {{"Authorization", "Bearer id.token"}};
    r.body = R"({"refreshToken":"r.t"})";
    const Outcome out = run(client, r);
    ASSERT_EQ(out.deliveries, 1);
    const auto* response = std::get_if<HttpResponse>(&*out.result);
    ASSERT_NE(response, nullptr) << std::get<UrlError>(*out.result).description.toStdString();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"idToken":"i"})") << "nothing of the redirect's own body";
    // The response carries the address that finally answered, with its query, and not the one
    // first asked for.
    EXPECT_EQ(response->url, server.url(u"/token/v2?x=1"_qs));
    ASSERT_EQ(server.requests().size(), 2);
    // A 307 keeps the method and the body, so the second request must equal the first in
    // everything but its address.
    EXPECT_EQ(server.requests().back().method, "POST");
    EXPECT_EQ(server.requests().back().body, r.body);
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer id.token");
}

// The network hands a body over in pieces of any size: fed a byte at a time, it reads as fed whole.
TEST(BodyDecoder, ABodyFedAByteAtATimeReadsAsOneFedWhole)
{
    using platform::BodyDecoder;
    constexpr qint64 limit = 64 * 1024;
    // 20,000 bytes stay below the limit, so the good cases test the decoding and only the bad ones
    // run into an error.
    const QByteArray noise = testsupport::twoLetterNoise(20000);
    // A raw deflate stream: the zlib one without its two-byte head and four-byte check.
    const QByteArray raw = deflated(noise).sliced(2).chopped(4);
    struct Case {
        const char* what;
        QByteArray coding;
        QByteArray coded;
        std::optional<int> code; // nothing: the body is read
    };
    // Codings are named in the order they were applied, so the decoder undoes the last one first:
    // "deflate, gzip" is built by deflating and then gzipping. The name deflate has to accept a
    // zlib stream as well as a raw one, which differ in the first bytes. A second gzip member is
    // more of the body, but a second deflate stream after the first is an error.
    const std::vector<Case> cases = {
        {"identity", "identity", noise, std::nullopt},
        {"two gzip members", "gzip",
         testsupport::gzipped(noise.left(7000)) + testsupport::gzipped(noise.mid(7000)), std::nullopt},
        {"deflate", "deflate", deflated(noise), std::nullopt},
        {"raw deflate", "deflate", raw, std::nullopt},
        {"gzip, gzip", "gzip, gzip", testsupport::gzipped(testsupport::gzipped(noise)), std::nullopt},
        {"deflate, gzip", "deflate, gzip", testsupport::gzipped(deflated(noise)), std::nullopt},
        {"over the limit as it came", "", QByteArray(limit + 1, 'a'), UrlError::DataLengthExceedsMaximum},
        {"a bomb", "gzip", testsupport::gzippedZeros(4 * limit), UrlError::DataLengthExceedsMaximum},
        {"a bomb inside gzip", "gzip, gzip", testsupport::gzipped(testsupport::gzippedZeros(4 * limit)),
         UrlError::DataLengthExceedsMaximum},
        {"cut short", "gzip", testsupport::gzipped(noise).chopped(1), UrlError::BadServerResponse},
        {"raw deflate cut short", "deflate", raw.chopped(1), UrlError::BadServerResponse},
        {"one byte of deflate", "deflate", deflated(noise).left(1), UrlError::BadServerResponse},
        {"junk after a member", "gzip", testsupport::gzipped(noise) + "x", UrlError::BadServerResponse},
        {"deflate with more after its end", "deflate", deflated(noise) + deflated(noise),
         UrlError::BadServerResponse},
        {"an unknown coding", "gzip, br", testsupport::gzipped(noise), UrlError::BadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyDecoder whole(c.coding, limit);
        // Both calls are needed: feed() can report bad data, but that a stream stopped short is
        // known only once finish() says nothing more will come. The && also keeps finish() from
        // being called after a failed feed.
        const bool wholeRead = whole.feed(c.coded) && whole.finish();
        BodyDecoder bytes(c.coding, limit);
        bool bytesRead = true;
        // Collects what takeBody() gives at byte 0, 1000, 2000 and so on, and the rest is added
        // after finish(). The sum equals the plain body only if takeBody() removes what it
        // returns; otherwise parts would be repeated.
        QByteArray body;
        for (qsizetype i = 0; i < c.coded.size() && bytesRead; ++i) {
            // A single byte can fall inside a gzip head, a checksum or the first two bytes that
            // tell zlib from raw deflate, so the decoder has to keep its place between calls. The
            // loop ends at the first failure.
            bytesRead = bytes.feed(c.coded.sliced(i, 1));
            // Taken as it comes, as the client may.
            if (i % 1000 == 0)
                body += bytes.takeBody();
        }
        bytesRead = bytesRead && bytes.finish();
        EXPECT_EQ(wholeRead, !c.code);
        EXPECT_EQ(bytesRead, !c.code);
        if (c.code) {
            ASSERT_TRUE(whole.error() && bytes.error());
            EXPECT_EQ(whole.error()->code, *c.code);
            EXPECT_EQ(bytes.error()->code, *c.code);
        } else {
            // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both bodies of 20,000 bytes
            // on a failure.
            EXPECT_TRUE(whole.takeBody() == noise);
            EXPECT_TRUE(body + bytes.takeBody() == noise);
        }
    }
    // No bytes at all: the empty body of a HEAD or 204 answer that names its coding.
    BodyDecoder none("gzip", limit);
    // No bytes are accepted where a single byte is not: the "one byte of deflate" case above is a
    // stream cut short, this is no stream at all.
    EXPECT_TRUE(none.finish());
    EXPECT_TRUE(none.takeBody().isEmpty());
}

namespace {

// One request as the server received it: what a redirect chain must send, hop by hop.
struct Sent {
    QByteArray method;
    QString path;
    QByteArray body;
    bool typed = false; // with the request's Content-Type

    // Compares the four fields together, so a request with the right path but the wrong method,
    // body or type counts as different.
    friend bool operator==(const Sent&, const Sent&) = default;
    // GoogleTest uses this to print the lists when they differ, so a failure reads as a series of
    // requests.
    friend std::ostream& operator<<(std::ostream& out, const Sent& s)
    {
        return out << s.method.constData() << ' ' << s.path.toStdString() << " [" << s.body.constData() << ']'
                   << (s.typed ? " typed" : "");
    }
};

// A chain of redirects and what the client must make of it.
struct Chain {
    std::string what;
    QByteArray method;
    // Each hop's path, its status, and the Location it names (nothing: none); the last hop, a path
    // without a redirect, answers 200.
    struct Hop {
        QString path;
        int status;
        std::optional<QByteArray> location;
    };
    QList<Hop> hops;
    QString finalPath;
    // The requests the server receives, in order.
    QList<Sent> sent;
    std::optional<int> error; // nothing: the final answer comes through
    QString errorText{};
};

// Where a redirect of this status takes a request of this method: 301 and 302 turn a POST into a GET, 303
// anything but HEAD; the body and its type go with the change.
std::pair<QByteArray, bool> afterRedirect(const QByteArray& method, int status)
{
    // A POST answered with 302 gives {GET, false}, while a PUT answered with 302 stays a PUT with
    // its body. With 307 or 308 the method and the body stay whatever they were.
    if (status == 303 || ((status == 301 || status == 302) && method == "POST"))
        return {"GET", false};
    return {method, true};
}

} // namespace

TEST(NetworkHttpClient, RedirectChainsAreFollowedHopByHopEachSentOnceToTheLastAnswerOrAnError)
{
    LoopbackServer server;
    // Same host, other port, and therefore another origin. Nothing may connect to it in the whole
    // test.
    RecordingListener elsewhere(QHostAddress::LocalHost, 0);
    const QByteArray origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toLatin1();
    const QByteArray elsewhereOrigin =
        QStringLiteral("http://127.0.0.1:%1").arg(elsewhere.server.serverPort()).toLatin1();
    const QByteArray requestBody = R"({"refreshToken":"r.t"})";
    // Large enough to come in many pieces.
    const QByteArray finalBody = testsupport::twoLetterNoise(200 * 1024);

    std::vector<Chain> chains;
    // Gives each chain its own path prefix, so that answers scripted for one chain cannot serve
    // another by mistake.
    int next = 0;
    // A chain of statuses along /c<n>/h0, /c<n>/h1, ...; locationOf(i, nextPath) names hop i's target.
    const auto chainOf =
        [&](std::string what, const QByteArray& method, const QList<int>& statuses,
            const std::function<std::optional<QByteArray>(int, const QString&)>& locationOf) {
            Chain c{std::move(what), method, {}, {}, {}, std::nullopt};
            const QString base = QStringLiteral("/c%1").arg(next++);
            // Tracks the method and the body that the client should be carrying at each hop. For a
            // POST through 307, 302, 308 the expected requests are h0 and h1 as POST with the
            // body, then h2 and h3 as GET without it. The loop adds a request for every
            // redirecting hop, and the one for the final path follows after it.
            QByteArray m = method;
            bool bodied = method == "POST";
            for (int i = 0; i < statuses.size(); ++i) {
                const QString path = base + QStringLiteral("/h%1").arg(i);
                c.hops.append({path, statuses[i], locationOf(i, base + QStringLiteral("/h%1").arg(i + 1))});
                c.sent.append({m, path, bodied ? requestBody : QByteArray(), bodied});
                const auto [after, keeps] = afterRedirect(m, statuses[i]);
                m = after;
                // A body once dropped stays dropped: after a 302 has made the request a GET, a
                // later 307 reports that the body is kept, and the && stops that from bringing it
                // back.
                bodied = bodied && keeps;
            }
            c.finalPath = base + QStringLiteral("/h%1").arg(statuses.size());
            c.sent.append({m, c.finalPath, bodied ? requestBody : QByteArray(), bodied});
            return c;
        };
    using Location = std::optional<QByteArray>;
    const auto absolute = [&](int, const QString& to) -> Location { return origin + to.toLatin1(); };
    // Turns a chain of six redirects into one that must fail. chainOf expects seven requests for
    // it, h0 to h6; without the last, six remain.
    const auto tooMany = [](Chain c) {
        // The sixth redirect is refused: its target is never asked for.
        c.sent.removeLast();
        c.error = UrlError::HttpTooManyRedirects;
        c.errorText = u"The server redirected the request more than 5 times."_qs;
        return c;
    };

    // Every status, both methods, one to six hops.
    for (const int status : {301, 302, 303, 307, 308}) {
        for (const QByteArray method : {"GET", "POST"}) {
            for (int hops = 1; hops <= 6; ++hops) {
                Chain c = chainOf(std::to_string(hops) + " x " + std::to_string(status) + " " +
                                      method.toStdString(),
                                  method, QList<int>(hops, status), absolute);
                // Five redirects are still followed to the answer, so hop counts five and six test
                // the two sides of the limit.
                chains.push_back(hops <= 5 ? c : tooMany(c));
            }
        }
    }
    // Mixed chains, as servers send them.
    for (const QByteArray method : {"GET", "POST"}) {
        // In these chains a method changed by one hop has to carry over to the next. The longest
        // has five redirects, which is still within the limit.
        for (const QList<int>& statuses :
             {QList<int>{302, 307}, QList<int>{307, 307}, QList<int>{307, 302, 308},
              QList<int>{308, 303, 307}, QList<int>{301, 307, 302, 308, 303}}) {
            std::string what = "mixed " + method.toStdString();
            for (const int s : statuses)
                what += " " + std::to_string(s);
            chains.push_back(chainOf(what, method, statuses, absolute));
        }
    }
    // Locations as servers write them: relative to the hop, up a folder, scheme-relative, with a query.
    for (const int status : {302, 307}) {
        for (const QByteArray method : {"GET", "POST"}) {
            const std::string tail = " " + std::to_string(status) + " " + method.toStdString();
            // Location "h1" sent from /c7/h0 must resolve to /c7/h1. With two hops, the second has
            // to be resolved against the address of the first redirect's target and not only
            // against the original request.
            chains.push_back(
                chainOf("relative" + tail, method, {status, status},
                        [](int i, const QString&) -> Location { return "h" + QByteArray::number(i + 1); }));
            // For a target of /c7/h1 section() drops the leading slash and the Location becomes
            // "../c7/h1". Seen from /c7/h0 that goes up to the root and down again to the same
            // target.
            chains.push_back(
                chainOf("up a folder" + tail, method, {status}, [&](int, const QString& to) -> Location {
                    return "../" + to.section(u'/', 1).toLatin1();
                }));
            // A Location that starts with "//" names host and port but takes over the scheme, so
            // it stays within the origin and has to be followed.
            chains.push_back(chainOf(
                "scheme-relative" + tail, method, {status, status}, [&](int, const QString& to) -> Location {
                    return "//127.0.0.1:" + QByteArray::number(server.port()) + to.toLatin1();
                }));
            chains.push_back(chainOf(
                "absolute with spaces around" + tail, method, {status},
                [&](int, const QString& to) -> Location { return " " + origin + to.toLatin1() + " "; }));
        }
    }
    // A loop: the same address again and again, until the limit.
    for (const int status : {302, 307}) {
        for (const QByteArray method : {"GET", "POST"}) {
            // Built like a chain of six redirects and then folded onto one path, by giving the
            // hops and the expected requests the address of the first. The client must not end it
            // early for having seen the address before: six requests are expected, and then the
            // error for too many.
            Chain c = chainOf("loop " + std::to_string(status) + " " + method.toStdString(), method,
                              QList<int>(6, status), absolute);
            const QString self = c.hops.front().path;
            for (auto& hop : c.hops) {
                hop.path = self;
                hop.location = self.toLatin1();
            }
            for (auto& sent : c.sent)
                sent.path = self;
            chains.push_back(tooMany(c));
        }
    }
    // A redirect that names no address, or an empty one, at the first hop and further along.
    for (const int status : {301, 302, 303, 307, 308}) {
        for (const QByteArray method : {"GET", "POST"}) {
            for (const int at : {0, 2}) {
                for (const bool empty : {false, true}) {
                    // Makes at + 1 redirects, of which the last leads nowhere. With at = 2, h0 and
                    // h1 lead on and h2 names no target, so h0, h1 and h2 are asked for and h3 is
                    // removed from the expected list.
                    Chain c = chainOf(
                        "no location at hop " + std::to_string(at) + (empty ? " (empty) " : " ") +
                            std::to_string(status) + " " + method.toStdString(),
                        method, QList<int>(at + 1, status), [&](int i, const QString& to) -> Location {
                            if (i < at)
                                return origin + to.toLatin1();
                            // The two ways of naming nothing: an empty value still sends a
                            // Location header, while nullopt leaves the header out of the answer.
                            return empty ? Location(QByteArray()) : std::nullopt;
                        });
                    c.sent.removeLast();
                    c.error = UrlError::BadServerResponse;
                    c.errorText = u"The server redirected the request without saying where to."_qs;
                    chains.push_back(c);
                }
            }
        }
    }
    // Another origin at each hop of four: refused before anything is sent there.
    for (const int status : {302, 303, 307, 308}) {
        for (const QByteArray method : {"GET", "POST"}) {
            for (int at = 0; at < 4; ++at) {
                Chain c = chainOf("another origin at hop " + std::to_string(at) + " " +
                                      std::to_string(status) + " " + method.toStdString(),
                                  method, QList<int>(4, status), [&](int i, const QString& to) -> Location {
                                      return (i == at ? elsewhereOrigin : origin) + to.toLatin1();
                                  });
                // The hop that points away is itself on the home server, so it is still asked for:
                // with at = 1, h0 and h1 are expected and nothing after them.
                c.sent = c.sent.first(at + 1);
                c.error = UrlError::BadServerResponse;
                c.errorText = u"The server redirected the request to another server ("_qs +
                              QString::fromLatin1(elsewhereOrigin) + u"), which the app does not follow."_qs;
                chains.push_back(c);
            }
        }
    }

    // One client and one server play through every chain, so connections kept open after one
    // chain, including a failed one, carry over into the next.
    platform::NetworkHttpClient client;
    qsizetype expectedRequests = 0;
    for (const auto& c : chains) {
        SCOPED_TRACE(c.what);
        for (const auto& hop : c.hops) {
            LoopbackServer::Headers headers = {{"Content-Type", "text/plain"}};
            if (hop.location)
                headers.append({QByteArray("Location"), *hop.location});
            // Each redirect carries a body of its own, which is not the answer.
            server.setAnswer(hop.path, LoopbackServer::Answer::respond(hop.status, "moved along", headers));
        }
        server.setAnswer(c.finalPath, LoopbackServer::Answer::respond(200, finalBody));
        // The log holds the requests of all chains so far. Those from this position on belong to
        // the current one.
        const qsizetype before = server.requests().size();

        HttpRequest r = get(server.url(c.hops.front().path));
        r.method = c.method;
        r.headers = {{"Authorization", "Bearer id.token"}};
        // The body and its Content-Type are set together, since a redirect that drops the one has
        // to drop the other.
        if (c.method == "POST") {
            r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
            r.body = requestBody;
        }
        const Outcome out = run(client, r);
        ASSERT_EQ(out.deliveries, 1);
        if (c.error) {
            const auto* error = std::get_if<UrlError>(&*out.result);
            // The mismatches here are recorded without leaving the test, so the remaining chains
            // still run and the list of requests is still compared.
            if (!error) {
                const auto& response = std::get<HttpResponse>(*out.result);
                ADD_FAILURE() << "an answer came through: status " << response.status << ", "
                              << response.body.size() << " bytes";
            } else {
                EXPECT_EQ(error->code, *c.error);
                EXPECT_EQ(error->description, c.errorText);
            }
        } else {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            if (!response) {
                ADD_FAILURE() << "failed: " << std::get<UrlError>(*out.result).description.toStdString();
            } else {
                EXPECT_EQ(response->status, 200);
                // A plain comparison with the size as its message, so that a failure does not
                // print two bodies of 200 KiB.
                EXPECT_TRUE(response->body == finalBody) << response->body.size() << " bytes";
                EXPECT_EQ(response->url.path(), c.finalPath);
            }
        }
        QList<Sent> sent;
        // Rebuilds the chain as the server saw it. Comparing the whole list checks order, number,
        // method, body and type in one step, and a hop sent twice makes the list too long.
        for (const auto& request : server.requests().sliced(before)) {
            sent.append({request.method, request.path, request.body,
                         request.header("Content-Type") == "application/json"});
            // The caller's credentials stay with the origin, on every hop.
            EXPECT_EQ(request.header("Authorization"), "Bearer id.token");
        }
        EXPECT_EQ(sent, c.sent);
        // Adds up the expected requests, including those of chains that end in an error, for the
        // total after the loop.
        expectedRequests += c.sent.size();
    }
    // A moment more in which a repeated hop could still arrive.
    QTest::qWait(100);
    // The comparison for each chain stops looking when its result arrives. A request that came
    // later would be missed there, but it still raises this total.
    EXPECT_EQ(server.requests().size(), expectedRequests);
    EXPECT_EQ(elsewhere.connections, 0) << elsewhere.received.toStdString();
}

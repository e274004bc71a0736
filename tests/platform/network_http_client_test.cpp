#include "platform/network_http_client.h"
#include "support/loopback_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace std::chrono_literals;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::UrlError;
using testsupport::LoopbackServer;

namespace {

// Sends one request and turns the loop until its single result arrives.
struct Outcome {
    std::optional<platform::HttpResult> result;
    int deliveries = 0;
    bool deliveredDuringSend = false;
};

Outcome run(platform::HttpClient& client, const HttpRequest& request, int waitMs = 5000)
{
    Outcome out;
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
        const QByteArray body = status == 204 ? QByteArray() : R"({"errors":[{"title":"t","detail":"d"}]})";
        server.setAnswer("/status", LoopbackServer::Answer::json(status, body));
        const Outcome out = run(client, get(server.url("/status")));
        ASSERT_EQ(out.deliveries, 1);
        const auto* response = std::get_if<HttpResponse>(&*out.result);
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
        ASSERT_TRUE(server.waitForRequests(2));
    } // dropping the handle cancels too
    explicitCancel.cancel();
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
        platform::NetworkHttpClient client({20s, 20s, limit});
        const Outcome out = run(client, get(server.url("/pois")));
        ASSERT_EQ(out.deliveries, 1);
        if (!c.code) {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            ASSERT_NE(response, nullptr);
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
    constexpr qint64 bound = 256 * 1024 * 1024;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    qint64 sent = 0;
    bool hungUp = false;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        const QByteArray chunk(64 * 1024, 'x');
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
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                more();
            }
        });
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
    EXPECT_TRUE(QTest::qWaitFor([&hungUp] { return hungUp; }, 5000));
    // What was sent past the limit is what the sockets' buffers held when the client hung up.
    EXPECT_LT(sent, 32 * limit);
}

namespace {

// The body as "Content-Encoding: deflate" carries it (a zlib stream).
QByteArray deflated(const QByteArray& plain)
{
    return qCompress(plain, 9).mid(4);
}

} // namespace

TEST(NetworkHttpClient, ACompressedAnswerIsLimitedByItsDecompressedSizeAndOneThatCannotBeReadFails)
{
    constexpr qint64 limit = 64 * 1024;
    const LoopbackServer::Headers deflate = {{"Content-Encoding", "deflate"}};
    const LoopbackServer::Headers gzip = {{"Content-Encoding", "gzip"}};
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        std::optional<int> code; // nothing: the answer comes through, decompressed
    };
    const std::vector<Case> cases = {
        {"small", LoopbackServer::Answer::respond(200, deflated(R"({"ok":true})"), deflate), std::nullopt},
        // Growing past the limit at an ordinary ratio is too large; a bomb's ratio is unreadable.
        {"too large once decompressed",
         LoopbackServer::Answer::respond(200, deflated(testsupport::twoLetterNoise(256 * 1024)), deflate),
         UrlError::DataLengthExceedsMaximum},
        {"bomb", LoopbackServer::Answer::respond(200, deflated(QByteArray(1024 * 1024, '\0')), deflate),
         UrlError::BadServerResponse},
        {"large bomb",
         LoopbackServer::Answer::respond(200, deflated(QByteArray(64 * 1024 * 1024, '\0')), deflate),
         UrlError::BadServerResponse},
        {"bomb with an error status",
         LoopbackServer::Answer::respond(500, deflated(QByteArray(1024 * 1024, '\0')), deflate),
         UrlError::BadServerResponse},
        {"not gzip at all", LoopbackServer::Answer::respond(200, R"({"refreshToken":"r.t"})", gzip),
         UrlError::BadServerResponse},
        {"cut-off stream",
         LoopbackServer::Answer::respond(200, deflated(QByteArray(4096, 'a')).chopped(8) + "xxxxxxxx",
                                         deflate),
         UrlError::BadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.answer.body.size(), limit) << "on the wire, every body is within the limit";
        LoopbackServer server;
        server.setAnswer("/pois", c.answer);
        platform::NetworkHttpClient client({20s, 20s, limit});
        const Outcome out = run(client, get(server.url("/pois")));
        ASSERT_EQ(out.deliveries, 1);
        if (!c.code) {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            ASSERT_NE(response, nullptr);
            EXPECT_EQ(response->body, R"({"ok":true})");
            continue;
        }
        const auto* error = std::get_if<UrlError>(&*out.result);
        ASSERT_NE(error, nullptr) << "an answer of " << std::get<HttpResponse>(*out.result).body.size()
                                  << " bytes came through";
        EXPECT_EQ(error->code, *c.code) << error->description.toStdString();
    }
}

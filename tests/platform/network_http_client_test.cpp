#include "backend/gzip_bodies.h"
#include "platform/body_inflater.h"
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

TEST(NetworkHttpClient, ACompressedAnswerIsLimitedByItsInflatedSizeAndOneBrokenOrCutShortFails)
{
    constexpr qint64 limit = 64 * 1024;
    const LoopbackServer::Headers deflate = {{"Content-Encoding", "deflate"}};
    const LoopbackServer::Headers gzip = {{"Content-Encoding", "gzip"}};
    const QByteArray json = R"({"ok":true})";
    enum class Result { body, tooLarge, unreadable };
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        Result result;
    };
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
        ASSERT_LT(c.answer.body.size(), limit) << "on the wire, every body is within the limit";
        LoopbackServer server;
        server.setAnswer("/pois", c.answer);
        platform::NetworkHttpClient client({20s, 20s, limit});
        const Outcome out = run(client, get(server.url("/pois")));
        ASSERT_EQ(out.deliveries, 1);
        EXPECT_EQ(server.requests().front().header("Accept-Encoding"), "gzip, deflate");
        if (c.result == Result::body) {
            const auto* response = std::get_if<HttpResponse>(&*out.result);
            ASSERT_NE(response, nullptr) << std::get<UrlError>(*out.result).description.toStdString();
            EXPECT_EQ(response->body, json);
            EXPECT_TRUE(response->header("Content-Encoding").isNull());
            continue;
        }
        const auto* error = std::get_if<UrlError>(&*out.result);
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
    const QByteArray coded = testsupport::gzipped(QByteArray(R"({"ok":true})")).chopped(10);
    server.setAnswer("/pois", LoopbackServer::Answer::respond(200, coded, {{"Content-Encoding", "gzip"}}));
    server.setAnswer("/none", LoopbackServer::Answer::respond(204, {}, {{"Content-Encoding", "gzip"}}));
    platform::NetworkHttpClient client;
    HttpRequest r = get(server.url("/pois"));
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

    RecordingListener(const QHostAddress& address, quint16 port)
    {
        EXPECT_TRUE(server.listen(address, port)) << server.errorString().toStdString();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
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
    home.setAnswer("/token/v2", LoopbackServer::Answer::respond(307, {}, {{"Location", toOtherHost}}));
    platform::NetworkHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.setAnswer("/token", LoopbackServer::Answer::respond(c.status, {}, {{"Location", c.location}}));
        const qsizetype before = home.requests().size();
        HttpRequest r = get(home.url(u"/token?userId=u1&deviceId=d1"_qs));
        r.method = c.method;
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
    EXPECT_EQ(otherPort.connections + otherHost.connections, 0)
        << (otherPort.received + otherHost.received).toStdString();
}

TEST(NetworkHttpClient, ARedirectWithinTheOriginIsFollowedWithTheRequestIntact)
{
    LoopbackServer server;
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
    EXPECT_EQ(response->url, server.url(u"/token/v2?x=1"_qs));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().back().method, "POST");
    EXPECT_EQ(server.requests().back().body, r.body);
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer id.token");
}

// The network hands a body over in pieces of any size: fed a byte at a time, it reads as fed whole.
TEST(BodyInflater, ABodyFedAByteAtATimeReadsAsOneFedWhole)
{
    using platform::BodyInflater;
    constexpr qint64 limit = 64 * 1024;
    const QByteArray noise = testsupport::twoLetterNoise(20000);
    struct Case {
        const char* what;
        BodyInflater::Format format;
        QByteArray coded;
        std::optional<int> code; // nothing: the body is read
    };
    const std::vector<Case> cases = {
        {"two gzip members", BodyInflater::Format::gzip,
         testsupport::gzipped(noise.left(7000)) + testsupport::gzipped(noise.mid(7000)), std::nullopt},
        {"deflate", BodyInflater::Format::deflate, deflated(noise), std::nullopt},
        {"a bomb", BodyInflater::Format::gzip, testsupport::gzippedZeros(4 * limit),
         UrlError::DataLengthExceedsMaximum},
        {"cut short", BodyInflater::Format::gzip, testsupport::gzipped(noise).chopped(1),
         UrlError::BadServerResponse},
        {"junk after a member", BodyInflater::Format::gzip, testsupport::gzipped(noise) + "x",
         UrlError::BadServerResponse},
        {"deflate with more after its end", BodyInflater::Format::deflate, deflated(noise) + deflated(noise),
         UrlError::BadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyInflater whole(c.format, limit);
        const bool wholeRead = whole.feed(c.coded) && whole.finish();
        BodyInflater bytes(c.format, limit);
        bool bytesRead = true;
        for (qsizetype i = 0; i < c.coded.size() && bytesRead; ++i)
            bytesRead = bytes.feed(c.coded.sliced(i, 1));
        bytesRead = bytesRead && bytes.finish();
        EXPECT_EQ(wholeRead, !c.code);
        EXPECT_EQ(bytesRead, !c.code);
        if (c.code) {
            ASSERT_TRUE(whole.error() && bytes.error());
            EXPECT_EQ(whole.error()->code, *c.code);
            EXPECT_EQ(bytes.error()->code, *c.code);
        } else {
            EXPECT_EQ(whole.body(), noise);
            EXPECT_EQ(bytes.body(), noise);
        }
    }
    // No bytes at all: the empty body of a HEAD or 204 answer that names its coding.
    BodyInflater none(BodyInflater::Format::gzip, limit);
    EXPECT_TRUE(none.finish());
    EXPECT_TRUE(none.body().isEmpty());
}

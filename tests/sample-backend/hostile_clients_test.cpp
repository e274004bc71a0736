/*
 * Writes HTTP requests as raw bytes to a running backend and checks the status, the headers and
 * the closing of the connection for input a regular client library would not send: foreign
 * origins, oversized or doubly framed bodies, stalled and pipelined requests. The helpers build
 * the bytes, a RawClient carries them over its own connection, and readAnswer() and waitClosed()
 * show what the server made of them. Regular requests go through the fixture's send(), get() and
 * post(), to set faults or to show that the server still serves. Tests that need other settings
 * call startBackend() first and build their header lists after it, because host() takes the port
 * from m_backend when called.
 */
#include "backend_fixture.h"
#include "raw_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <memory>
#include <vector>

namespace {

// A request as its bytes: the request line, the header lines, then the body after a blank line.
QByteArray rawRequest(const QByteArray& requestLine, const QList<QByteArray>& fields,
                      const QByteArray& body = {})
{
    // No length is added here: a caller that sends a body has to put Content-Length or
    // Transfer-Encoding among the fields. That is what lets a test announce one size and send
    // another.
    QByteArray bytes = requestLine + "\r\n";
    for (const QByteArray& field : fields)
        bytes += field + "\r\n";
    return bytes + "\r\n" + body;
}

// A batch of positions of about the given size, as the app sends it.
QByteArray positionBatch(const QString& routeId, qsizetype bytes)
{
    QJsonArray crumbs;
    const QJsonObject crumb{
        {QStringLiteral("latitude"), -37.81},
        {QStringLiteral("longitude"), 144.96},
        {QStringLiteral("accuracy"), 5},
        {QStringLiteral("recordedTimestamp"), QStringLiteral("2026-03-02T08:00:05+11:00")}};
    // The 1 is for the comma between entries. One crumb is 99 bytes of compact JSON, so each is
    // 100, and asking for 20480 bytes gives 204 crumbs. The object around them adds about 50
    // bytes, so the result can be slightly larger than asked.
    const qsizetype each = QJsonDocument(crumb).toJson(QJsonDocument::Compact).size() + 1;
    for (qsizetype i = 0; i < bytes / each; ++i)
        crumbs.append(crumb);
    return QJsonDocument(QJsonObject{{QStringLiteral("routeId"), routeId},
                                     {QStringLiteral("rerouteIndex"), 0},
                                     {QStringLiteral("breadcrumbs"), crumbs}})
        .toJson(QJsonDocument::Compact);
}

// Encodes a body for Transfer-Encoding: chunked, in pieces of at most 65536 bytes, each after its
// size in hex. "{}" becomes "2\r\n{}\r\n0\r\n\r\n"; an empty body gives just the closing zero
// chunk.
QByteArray chunked(const QByteArray& body)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < body.size(); at += 65536) {
        const QByteArray piece = body.mid(at, 65536);
        // The size comes from the piece and not from the step, as mid() returns fewer bytes at the
        // end of the body. A body of 102450 bytes goes out as chunks of 10000 and 9032, both in
        // hex.
        bytes += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return bytes + "0\r\n\r\n";
}

} // namespace

class HostileClients : public BackendFixture {
protected:
    // Reads the port on each call. A header list made before startBackend() would keep the port
    // read at that time.
    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(m_backend->port()); }
    static QByteArray credentials()
    {
        // Two header lines in one list element: the line break between them is here, and
        // rawRequest() adds the one after the second.
        return "client_id: " + kClientId.toUtf8() + "\r\nclient_secret: " + kClientSecret.toUtf8();
    }
};

TEST_F(HostileClients, TheControlsAnswerOnlyTheirLoopbackCallerWithTheToken)
{
    const QByteArray port = QByteArray::number(m_backend->port());
    const QByteArray host = "Host: 127.0.0.1:" + port;
    const QByteArray token = "X-Control-Token: " + kControlToken;
    const QByteArray json = "Content-Type: application/json";
    const QByteArray rule = R"({"path": "/api/journeys", "status": 503})";
    struct Case {
        const char* name;
        QList<QByteArray> fields;
        int status;
    };
    // Each refused row departs from a right request in one respect, so its status can be put down
    // to that. The wrong token keeps the length and differs in the last character alone, while the
    // shorter one is a true prefix. The loopback page is refused although its origin names the
    // server's own address and port.
    const QList<Case> cases = {
        {"no token", {host, json}, 401},
        {"a wrong token", {host, "X-Control-Token: " + kControlToken.chopped(1) + "x", json}, 401},
        {"a shorter token", {host, "X-Control-Token: " + kControlToken.chopped(1), json}, 401},
        {"a web page", {host, token, json, "Origin: http://example.org"}, 403},
        {"a page on the loopback", {host, token, json, "Origin: http://127.0.0.1:" + port}, 403},
        {"a name rebound to the loopback", {"Host: example.org:" + port, token, json}, 403},
        {"another port", {"Host: 127.0.0.1:1", token, json}, 403},
        {"a plain-text body", {host, token, "Content-Type: text/plain"}, 415},
        {"a form", {host, token, "Content-Type: application/x-www-form-urlencoded"}, 415},
        {"no content type", {host, token}, 415},
        {"everything right", {host, token, "Content-Type: application/json; charset=utf-8"}, 200},
    };
    for (const Case& c : cases) {
        RawClient client;
        ASSERT_TRUE(client.connectTo(m_backend->port())) << c.name;
        // The length is added here for all rows, so that no row is refused for lacking one.
        client.write(rawRequest(
            "POST /_control/faults HTTP/1.1",
            c.fields + QList<QByteArray>{"Content-Length: " + QByteArray::number(rule.size())}, rule));
        const RawClient::Answer answer = client.readAnswer();
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.toStdString();
        if (answer.status >= 400) {
            EXPECT_TRUE(isErrorBody(answer.body)) << c.name;
        }
    }
    // Only the last one got through; reading the controls needs the token too.
    const QJsonArray rules =
        send("GET", QStringLiteral("/_control/faults")).json().value(u"faults").toArray();
    // A request that was answered with a refusal but stored its rule all the same would push this
    // count above 1.
    EXPECT_EQ(rules.size(), 1);
    RawClient reader;
    ASSERT_TRUE(reader.connectTo(m_backend->port()));
    // Has the right Host and no token, so the 401 is for the token alone.
    reader.write(rawRequest("GET /_control/faults HTTP/1.1", {host}));
    EXPECT_EQ(reader.readAnswer().status, 401);
}

TEST_F(HostileClients, BodiesOverTheLimitAreRefusedBeforeTheyAreRead)
{
    const QByteArray json = "Content-Type: application/json";
    const QByteArray tooBig = positionBatch(QStringLiteral("J-1"), 5 * 1024 * 1024);
    // Guards the cases below: with a limit raised above this batch of about 5 MB, the two rows
    // that send it would no longer test a refusal.
    ASSERT_GT(tooBig.size(), m_backend->options().maxBodyBytes);
    const QByteArray batch = "POST /api/routes/J-1/locations HTTP/1.1";
    struct Case {
        const char* name;
        QByteArray requestLine;
        QList<QByteArray> fields;
        QByteArray body;
        int status;
    };
    // Rows with an empty body and a Content-Length announce bytes that never come, so an answer to
    // them has to be decided from the head. The favourites row carries the security client's
    // credentials, which leaves the bearer token as the thing missing. The rows with two lengths,
    // or a length and chunks, leave it open where the body ends, hence 400.
    const QList<Case> cases = {
        // Answered at once: the server does not wait for a body it will not take.
        {"200 MB announced", batch, {host(), credentials(), json, "Content-Length: 209715200"}, {}, 413},
        {"no credentials", batch, {host(), json, "Content-Length: 1048576"}, {}, 401},
        {"wrong credentials",
         batch,
         {host(), "client_id: x\r\nclient_secret: y", json, "Content-Length: 1048576"},
         {},
         401},
        {"unknown endpoint",
         "PUT /api/nowhere HTTP/1.1",
         {host(), credentials(), json, "Content-Length: 1048576"},
         {},
         404},
        {"favourites without a bearer token",
         "PUT /api/user/favourites HTTP/1.1",
         {host(), "client_id: " + kSecurityId.toUtf8() + "\r\nclient_secret: " + kSecuritySecret.toUtf8(),
          json, "Content-Length: 1048576"},
         {},
         401},
        {"controls without their token",
         "POST /_control/faults HTTP/1.1",
         {host(), json, "Content-Length: 1048576"},
         {},
         401},
        // Sent in full.
        {"a batch past the limit",
         batch,
         {host(), credentials(), json, "Content-Length: " + QByteArray::number(tooBig.size())},
         tooBig,
         413},
        {"the same batch in chunks",
         batch,
         {host(), credentials(), json, "Transfer-Encoding: chunked"},
         chunked(tooBig),
         413},
        {"two lengths",
         batch,
         {host(), credentials(), json, "Content-Length: 10", "Content-Length: 12"},
         "{}",
         400},
        {"a length and chunks",
         batch,
         {host(), credentials(), json, "Content-Length: 10", "Transfer-Encoding: chunked"},
         chunked("{}"),
         400},
        {"head fields past the limit",
         "GET /api/app-config?flavour=lumra HTTP/1.1",
         {host(), credentials(), "X-Filler: " + QByteArray(40 * 1024, 'a')},
         {},
         431},
    };
    for (const Case& c : cases) {
        RawClient client;
        ASSERT_TRUE(client.connectTo(m_backend->port())) << c.name;
        client.write(rawRequest(c.requestLine, c.fields, c.body));
        const RawClient::Answer answer = client.readAnswer(5000);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.toStdString();
        EXPECT_TRUE(isErrorBody(answer.body)) << c.name;
        // Each refusal must also end the connection. Body bytes still on their way would otherwise
        // be taken for the start of the next request.
        EXPECT_EQ(answer.header("Connection"), "close") << c.name;
        EXPECT_TRUE(client.waitClosed()) << c.name;
    }
    // Nothing of them was stored; a batch of a real size still is.
    EXPECT_FALSE(QFile::exists(QDir(m_dataDir.path()).filePath(QStringLiteral("locations.log"))));
    EXPECT_EQ(send("POST", QStringLiteral("/api/routes/J-1/locations"),
                   positionBatch(QStringLiteral("J-1"), 200 * 1024))
                  .status,
              200);
    RawClient inChunks;
    ASSERT_TRUE(inChunks.connectTo(m_backend->port()));
    // 100 KB is more than one chunk holds, so the server has to join two pieces to get valid JSON.
    inChunks.write(rawRequest(batch, {host(), credentials(), json, "Transfer-Encoding: chunked"},
                              chunked(positionBatch(QStringLiteral("J-1"), 100 * 1024))));
    EXPECT_EQ(inChunks.readAnswer().status, 200);
}

TEST_F(HostileClients, BodiesHeldAtOnceAreBoundedOverAllConnections)
{
    // Set before startBackend(), so that the new backend starts with the small limit and sixteen
    // bodies are enough to reach the bound.
    m_adjust = [](sample::BackendOptions& options) { options.maxBodyBytes = 64 * 1024; };
    startBackend();
    // Near the largest: sixteen fit in what may be held, seventeen do not.
    const QByteArray batch = positionBatch(QStringLiteral("J-1"), 64 * 1024 - 200);
    // With these numbers the batch has 653 crumbs and 65350 bytes: sixteen make 1045600, which is
    // within 1048576, and seventeen make 1110950, which is not. A change to the crumb in
    // positionBatch() can upset this, and these checks would tell.
    ASSERT_GT(batch.size() * 17, 16 * 64 * 1024);
    ASSERT_LE(batch.size(), 64 * 1024);
    const QList<QByteArray> fields = {host(), credentials(), "Content-Type: application/json",
                                      "Content-Length: " + QByteArray::number(batch.size())};
    // Sixteen bodies of the largest size fit; each of these sends half of its own and waits.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(slow.back()->connectTo(m_backend->port()));
        // Content-Length gives the whole batch but only the first half follows, so the server has
        // to keep the request open.
        slow.back()->write(
            rawRequest("POST /api/routes/J-1/locations HTTP/1.1", fields, batch.left(batch.size() / 2)));
    }
    // Sent, and read by the server before an answer to a later request comes.
    ASSERT_TRUE(RawClient::waitFor(
        [&slow] {
            return std::all_of(slow.begin(), slow.end(),
                               [](const auto& client) { return client->unsent() == 0; });
        },
        5000));
    ASSERT_EQ(get(QStringLiteral("/api/app-config?flavour=lumra")).status, 200);
    RawClient one;
    ASSERT_TRUE(one.connectTo(m_backend->port()));
    one.write(rawRequest("POST /api/routes/J-1/locations HTTP/1.1", fields, batch));
    // Only about 523 KB of the sixteen bodies has arrived, and this one would still fit beside
    // that. The 503 therefore depends on counting the sizes announced, not the bytes received.
    EXPECT_EQ(one.readAnswer().status, 503);
    // Once they finish, there is room again.
    for (const auto& client : slow) {
        // Starts at the same offset where left() ended above, so the two parts make up the batch
        // for an odd size too.
        client->write(batch.mid(batch.size() / 2));
        EXPECT_EQ(client->readAnswer().status, 200);
    }
    slow.clear();
    ASSERT_EQ(get(QStringLiteral("/api/app-config?flavour=lumra")).status, 200);
    RawClient another;
    ASSERT_TRUE(another.connectTo(m_backend->port()));
    another.write(rawRequest("POST /api/routes/J-1/locations HTTP/1.1", fields, batch));
    // A count that was not lowered when the bodies were done would still give 503 here.
    EXPECT_EQ(another.readAnswer().status, 200);
}

TEST_F(HostileClients, PositionAndFeedbackLogsStayBounded)
{
    // Being constexpr, it can be used in the lambda below without a capture.
    constexpr qint64 limit = 64 * 1024;
    m_adjust = [](sample::BackendOptions& options) { options.logLimitBytes = limit; };
    startBackend();
    // Twelve batches of some 20 KB are about 245 KB sent, and twelve comments of 10 KB are 122880
    // bytes, so both logs are driven well past the 65536 allowed for one file.
    for (int i = 1; i <= 12; ++i) {
        ASSERT_EQ(send("POST", QStringLiteral("/api/routes/J-%1/locations").arg(i),
                       positionBatch(QStringLiteral("J-%1").arg(i), 20 * 1024))
                      .status,
                  200);
        ASSERT_EQ(post(QStringLiteral("/api/routes/J-%1/feedback").arg(i),
                       {{QStringLiteral("score"), 5},
                        {QStringLiteral("code"), QString()},
                        {QStringLiteral("comments"), QString(10 * 1024, u'x')}})
                      .status,
                  200);
    }
    for (const QString& name : {QStringLiteral("locations.log"), QStringLiteral("feedback.log")}) {
        const QString path = QDir(m_dataDir.path()).filePath(name);
        EXPECT_LE(QFileInfo(path).size(), limit) << name.toStdString();
        // QFileInfo gives size 0 for a file that is not there, so a size above 0 also shows that
        // the older part was set aside.
        EXPECT_GT(QFileInfo(path + QStringLiteral(".1")).size(), 0) << name.toStdString();
        EXPECT_LE(QFileInfo(path + QStringLiteral(".1")).size(), limit) << name.toStdString();
        // The newest entry is kept, whole.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        // Entries end with a line break, so split() leaves an empty last element and the newest
        // entry is the one before it: "a\nb\n" gives "a", "b" and "". The size check above keeps
        // this index in range.
        EXPECT_EQ(QJsonDocument::fromJson(lines[lines.size() - 2]).object().value(u"mainRouteId"),
                  QStringLiteral("J-12"))
            << name.toStdString();
    }
}

TEST_F(HostileClients, IdleSlowAndFinishedConnectionsAreClosed)
{
    // The short idle time of 0.2 seconds lets each wait below end quickly.
    startBackend({QStringLiteral("--idle-timeout"), QStringLiteral("0.2")});
    const QByteArray config = "GET /api/app-config?flavour=lumra HTTP/1.1";

    RawClient silent;
    ASSERT_TRUE(silent.connectTo(m_backend->port()));
    // Nothing was sent, so there is no request to answer and just the closing is checked.
    EXPECT_TRUE(silent.waitClosed());

    // Half a request: the rest never comes.
    RawClient halfHead;
    ASSERT_TRUE(halfHead.connectTo(m_backend->port()));
    // The blank line that ends the head is left out, so the server cannot yet treat this as a
    // request.
    halfHead.write(config + "\r\n" + host() + "\r\n");
    EXPECT_EQ(halfHead.readAnswer().status, 408);
    EXPECT_TRUE(halfHead.waitClosed());

    RawClient halfBody;
    ASSERT_TRUE(halfBody.connectTo(m_backend->port()));
    // The head is complete but 11 of the 100 announced bytes follow, which tests the wait for a
    // body apart from the wait for a head.
    halfBody.write(rawRequest("POST /api/routes/J-1/locations HTTP/1.1",
                              {host(), credentials(), "Content-Length: 100"}, "{\"routeId\":"));
    EXPECT_EQ(halfBody.readAnswer().status, 408);
    EXPECT_TRUE(halfBody.waitClosed());

    // Answered, then left open.
    RawClient done;
    ASSERT_TRUE(done.connectTo(m_backend->port()));
    done.write(rawRequest(config, {host(), credentials()}));
    EXPECT_EQ(done.readAnswer().status, 200);
    EXPECT_TRUE(done.waitClosed());

    // A slow answer is no idle connection.
    ASSERT_EQ(send("POST", QStringLiteral("/_control/faults"),
                   R"({"path": "/api/app-config", "delayMs": 600, "times": 1})")
                  .status,
              200);
    RawClient waiting;
    ASSERT_TRUE(waiting.connectTo(m_backend->port()));
    waiting.write(rawRequest(config, {host(), credentials()}));
    // The delay of 600 ms is three times the idle time. The rule is set after the earlier requests
    // to this path, as "times": 1 would otherwise be spent on one of them.
    EXPECT_EQ(waiting.readAnswer().status, 200);
}

TEST_F(HostileClients, AnswersEndTheConnectionWhenTheClientAsks)
{
    // Stops before the minor version, which each row adds as "0" or "1".
    const QByteArray config = "GET /api/app-config?flavour=lumra HTTP/1.";
    struct Case {
        const char* name;
        QByteArray requestLine;
        QList<QByteArray> fields;
        bool closes;
    };
    // Covers both defaults and their overrides: 1.1 stays open unless told to close, 1.0 closes
    // unless told to keep alive. "TE, Close" is found only if the header is split at commas and
    // compared without regard to case.
    const QList<Case> cases = {
        {"Connection: close", config + "1", {host(), credentials(), "Connection: close"}, true},
        {"among other options", config + "1", {host(), credentials(), "Connection: TE, Close"}, true},
        {"HTTP/1.0", config + "0", {host(), credentials()}, true},
        {"HTTP/1.0 with keep-alive", config + "0", {host(), credentials(), "Connection: keep-alive"}, false},
        {"HTTP/1.1", config + "1", {host(), credentials()}, false},
    };
    // The idle time is far beyond what these waits allow.
    for (const Case& c : cases) {
        RawClient client;
        ASSERT_TRUE(client.connectTo(m_backend->port())) << c.name;
        client.write(rawRequest(c.requestLine, c.fields));
        const RawClient::Answer answer = client.readAnswer();
        EXPECT_EQ(answer.status, 200) << c.name;
        if (c.closes) {
            EXPECT_EQ(answer.header("Connection").toLower(), "close") << c.name;
            EXPECT_TRUE(client.waitClosed(3000)) << c.name;
        } else {
            // Kept open: a second request on it is answered.
            client.write(rawRequest(c.requestLine, c.fields));
            EXPECT_EQ(client.readAnswer().status, 200) << c.name;
        }
    }
}

TEST_F(HostileClients, PipelinedRequestsAreAnsweredInOrderEachWithItsOwnConnectionHeader)
{
    const QByteArray config = "GET /api/app-config?flavour=lumra HTTP/1.1";
    const QByteArray first = rawRequest(config, {host(), credentials(), "X-Which: first"});
    const QByteArray closing = rawRequest(config, {host(), credentials(), "Connection: close"});
    // Refused before its body: no credentials.
    const QByteArray refused =
        rawRequest("POST /api/routes/J-1/locations HTTP/1.1",
                   {host(), "Content-Type: application/json", "Content-Length: 1048576"});
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<int> statuses;
        QList<QByteArray> connection; // each answer's Connection header
    };
    // The rows list just the answers expected, so in the first one the request after the closing
    // one has no entry. An empty string stands for an answer without a Connection header. Both
    // lists of a row need the same length, as one index reads them.
    const QList<Case> cases = {
        {"the first asks to close", closing + first, {200}, {"close"}},
        {"the second asks to close", first + closing, {200, 200}, {"", "close"}},
        {"three, the last closing", first + first + closing, {200, 200, 200}, {"", "", "close"}},
        {"the second is refused before its body", first + refused, {200, 401}, {"", "close"}},
    };
    for (const Case& c : cases) {
        RawClient client;
        ASSERT_TRUE(client.connectTo(m_backend->port())) << c.name;
        client.write(c.bytes);
        for (qsizetype i = 0; i < c.statuses.size(); ++i) {
            const RawClient::Answer answer = client.readAnswer();
            EXPECT_EQ(answer.status, c.statuses[i]) << c.name << ", answer " << i;
            EXPECT_EQ(answer.header("Connection").toLower(), c.connection[i]) << c.name << ", answer " << i;
        }
        EXPECT_TRUE(client.waitClosed(3000)) << c.name;
        // Nothing follows the answer that ended the connection.
        EXPECT_EQ(client.readAnswer(200).status, 0) << c.name;
    }

    // An answer held back does not let the next one overtake it.
    ASSERT_EQ(send("POST", QStringLiteral("/_control/faults"),
                   R"({"path": "/api/app-config", "delayMs": 300, "times": 1})")
                  .status,
              200);
    RawClient client;
    ASSERT_TRUE(client.connectTo(m_backend->port()));
    // The middle request has another path and another status on purpose. The delay applies to the
    // first request, so a server that sent answers as they became ready would give 404 before 200.
    client.write(first + rawRequest("GET /api/points-of-interest/nope HTTP/1.1", {host(), credentials()}) +
                 closing);
    EXPECT_EQ(client.readAnswer().status, 200);
    EXPECT_EQ(client.readAnswer().status, 404);
    const RawClient::Answer last = client.readAnswer();
    EXPECT_EQ(last.status, 200);
    EXPECT_EQ(last.header("Connection").toLower(), "close");
    EXPECT_TRUE(client.waitClosed(3000));
}

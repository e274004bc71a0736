#include "backend_fixture.h"
#include "raw_client.h"

#include <QJsonArray>

namespace {

// A request as its bytes: the request line, the header lines, then the body after a blank line.
QByteArray rawRequest(const QByteArray& requestLine, const QList<QByteArray>& fields,
                      const QByteArray& body = {})
{
    QByteArray bytes = requestLine + "\r\n";
    for (const QByteArray& field : fields)
        bytes += field + "\r\n";
    return bytes + "\r\n" + body;
}

} // namespace

using HostileClients = BackendFixture;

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
    EXPECT_EQ(rules.size(), 1);
    RawClient reader;
    ASSERT_TRUE(reader.connectTo(m_backend->port()));
    reader.write(rawRequest("GET /_control/faults HTTP/1.1", {host}));
    EXPECT_EQ(reader.readAnswer().status, 401);
}

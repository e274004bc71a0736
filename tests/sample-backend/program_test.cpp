/*
 * Checks the backend program's command line in-process, then the built program itself as a child
 * process. Both program tests start it on port 0, read its standard output until the chosen
 * address can be matched, and only then send requests to that port. One talks through
 * QNetworkAccessManager and checks credentials, the control token and the request log. The other
 * lowers the child's descriptor limit and floods it through RawClient, first with idle sockets,
 * then with half-sent requests. Both end with kill() and a wait.
 */
#include "backend_options.h"
#include "raw_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

TEST(SampleBackendProgram, ReadsItsCommandLine)
{
    struct Case {
        QStringList flags;
        bool valid;
    };
    // Rows sit near the limits they probe: 70000 does not fit a 16-bit port, and a flag without
    // its value fails like a bad value. The control token with a space is longer than the accepted
    // one, so its length being too short cannot be why it fails.
    const QList<Case> cases = {
        {{}, true},
        {{"--port", "0", "--edition", "qorin", "--now", "2026-03-02T08:00:00Z", "--quiet"}, true},
        {{"--sms-code", "654321", "--token-lifetime", "60", "--recent-login", "0", "--seed", "9"}, true},
        {{"--fault", "/api/journeys:status=503", "--fault", "/api:delayMs=100"}, true},
        {{"--port", "70000"}, false},
        {{"--port"}, false},
        {{"--edition", "paris"}, false},
        {{"--now", "tomorrow"}, false},
        {{"--sms-code", "12"}, false},
        {{"--token-lifetime", "0"}, false},
        {{"--fault", "/api"}, false},
        {{"--control-token", "0123456789abcdef"}, true},
        {{"--control-token", "short"}, false},
        {{"--control-token", "0123456789abcdef 0123"}, false},
        {{"--density", "1"}, true},
        {{"--density", "0.25"}, true},
        {{"--density", "-1"}, false},
        {{"--density", "11"}, false},
        {{"--density", "dense"}, false},
        {{"--verbose", "1"}, false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no value set by an earlier row carries over.
        sample::BackendOptions options;
        QString error;
        EXPECT_EQ(
            sample::BackendOptions::parse(QStringList{"lumra-sample-backend"} + c.flags, &options, &error),
            c.valid)
            << c.flags.join(u' ').toStdString();
    }
    sample::BackendOptions options;
    QString error;
    ASSERT_TRUE(sample::BackendOptions::parse(
        {"x", "--edition", "qorin", "--now", "2026-03-02T08:00:00+11:00"}, &options, &error));
    EXPECT_NEAR(options.cityCentre().lat, -33.8688, 1e-9);
    // 08:00 at an offset of +11:00 is 21:00 UTC on the day before, so the offset has to be applied
    // and not dropped.
    EXPECT_EQ(options.now->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(21, 0), Qt::UTC));
}

TEST(SampleBackendProgram, PrintsItsAddressAndServes)
{
    QTemporaryDir data;
    QProcess program;
    program.setProgram(QStringLiteral(LUMRA_SAMPLE_BACKEND_PROGRAM));
    // Port 0 lets the system pick a free port, so runs side by side do not collide; the real one
    // is read from the output.
    program.setArguments(
        {"--port", "0", "--data-dir", data.path(), "--client-id", "id", "--client-secret", "secret"});
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
    // Output may arrive in pieces, so the text is searched as a whole after each read. The ten
    // seconds apply to each wait, and a program that exits early ends the loop too.
    while (!output.contains("control token") && program.waitForReadyRead(10000))
        output += program.readAllStandardOutput();
    const auto match = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"))
                           .match(QString::fromUtf8(output));
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    // A new control token each start, printed for whoever drives the controls.
    const auto token = QRegularExpression(QStringLiteral("control token ([0-9a-f]{32})\\b"))
                           .match(QString::fromUtf8(output));
    ASSERT_TRUE(token.hasMatch()) << output.toStdString();

    QNetworkAccessManager network;
    const auto status = [&network, &match](const QString& path,
                                           const QList<QPair<QByteArray, QByteArray>>& headers) {
        QNetworkRequest request(QUrl(match.captured(1) + path));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        // An aborted transfer also emits finished, so the loop below ends even if the server never
        // answers; the missing status attribute then reads as 0.
        request.setTransferTimeout(10000);
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // get() leaves the reply to its caller, and the loop has already returned here, so nothing
        // is still using it.
        delete reply;
        return code;
    };
    EXPECT_EQ(status(QStringLiteral("/api/app-config?flavour=lumra"),
                     {{"client_id", "id"}, {"client_secret", "secret"}}),
              200);
    EXPECT_EQ(status(QStringLiteral("/_control/clock"), {{"X-Control-Token", token.captured(1).toLatin1()}}),
              200);
    EXPECT_EQ(status(QStringLiteral("/_control/clock"), {}), 401);
    // Ending the program first lets the check below read everything left in the pipe, not just
    // what had arrived so far.
    program.kill();
    program.waitForFinished(10000);
    // The console shows the request.
    EXPECT_TRUE(program.readAllStandardOutput().contains("GET /api/app-config?flavour=lumra -> 200"));
}

TEST(SampleBackendProgram, KeepsServingWhenConnectionsOutnumberItsDescriptors)
{
    QTemporaryDir data;
    QProcess program;
    program.setProgram(QStringLiteral(LUMRA_SAMPLE_BACKEND_PROGRAM));
    program.setArguments({"--port", "0", "--data-dir", data.path(), "--client-id", "id", "--client-secret",
                          "secret", "--idle-timeout", "15", "--quiet"});
    // Fewer descriptors than the connections below. The idle time outlasts the flood on a busy machine
    // under the sanitizers, or the stuck requests would time out before the server is full.
    program.setChildProcessModifier([] {
        // Runs in the child before the program starts, so the limit binds the server and not this
        // process, which holds 300 sockets of its own. The hard limit drops as well as the soft
        // one.
        const rlimit limit{256, 256};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
    // Waits for a whole line: the pattern below would also match a port number cut short.
    while (!output.contains('\n') && program.waitForReadyRead(10000))
        output += program.readAllStandardOutput();
    const auto match = QRegularExpression(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"))
                           .match(QString::fromUtf8(output));
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    const quint16 port = quint16(match.captured(1).toUInt());
    const QByteArray request = "GET /api/app-config?flavour=lumra HTTP/1.1\r\nHost: 127.0.0.1\r\nclient_id: "
                               "id\r\nclient_secret: secret\r\n\r\n";
    // The status a new connection gets, or 0 when it cannot connect or no whole answer comes in
    // time.
    const auto fresh = [port, &request](int timeoutMs) {
        RawClient client;
        if (!client.connectTo(port, timeoutMs))
            return 0;
        client.write(request);
        return client.readAnswer(timeoutMs).status;
    };
    // One after the other, as the listener's backlog is short.
    const auto flood = [port](const QByteArray& bytes) {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 300; ++i) {
            clients.push_back(std::make_unique<RawClient>());
            EXPECT_TRUE(clients.back()->connectTo(port, 5000)) << i;
            clients.back()->write(bytes);
        }
        return clients;
    };

    // Idle sockets give way to new connections, oldest first.
    {
        // Held only to keep the 300 sockets open while the new connection is tried.
        const auto idle = flood({});
        EXPECT_EQ(fresh(5000), 200);
    }
    // Requests that never finish cannot be put aside: a new connection is refused at once, and
    // served again once they have timed out.
    {
        // Ends one line but lacks the blank line that closes a request head.
        const QByteArray halfHead = "GET /api/app-config?flavour=lumra HTTP/1.1\r\n";
        auto stuck = flood(halfHead);
        // Until the server has read what they sent, some count as idle: more such requests come
        // until one is refused (one taken gets no answer).
        const bool refused = RawClient::waitFor(
            [port, &stuck, &halfHead] {
                // Kept even when it is not refused, so that each try adds to the load.
                stuck.push_back(std::make_unique<RawClient>());
                if (!stuck.back()->connectTo(port, 1000))
                    return false;
                stuck.back()->write(halfHead);
                const RawClient::Answer answer = stuck.back()->readAnswer(300);
                return answer.status == 503 && answer.header("Connection") == "close" &&
                       stuck.back()->waitClosed(1000);
            },
            30000);
        EXPECT_TRUE(refused);
        // The stuck clients are still open here, so service can return only through the server
        // dropping them, not through their leaving.
        EXPECT_TRUE(RawClient::waitFor([&fresh] { return fresh(1000) == 200; }, 60000));
    }
    program.kill();
    program.waitForFinished(10000);
}

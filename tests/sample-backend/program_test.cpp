#include "backend_options.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SampleBackendProgram, ReadsItsCommandLine)
{
    struct Case {
        QStringList flags;
        bool valid;
    };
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
        {{"--verbose", "1"}, false},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(options.now->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(21, 0), Qt::UTC));
}

TEST(SampleBackendProgram, PrintsItsAddressAndServes)
{
    QTemporaryDir data;
    QProcess program;
    program.setProgram(QStringLiteral(LUMRA_SAMPLE_BACKEND_PROGRAM));
    program.setArguments(
        {"--port", "0", "--data-dir", data.path(), "--client-id", "id", "--client-secret", "secret"});
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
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
        request.setTransferTimeout(10000);
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return code;
    };
    EXPECT_EQ(status(QStringLiteral("/api/app-config?flavour=lumra"),
                     {{"client_id", "id"}, {"client_secret", "secret"}}),
              200);
    EXPECT_EQ(status(QStringLiteral("/_control/clock"), {{"X-Control-Token", token.captured(1).toLatin1()}}),
              200);
    EXPECT_EQ(status(QStringLiteral("/_control/clock"), {}), 401);
    program.kill();
    program.waitForFinished(10000);
    // The console shows the request.
    EXPECT_TRUE(program.readAllStandardOutput().contains("GET /api/app-config?flavour=lumra -> 200"));
}

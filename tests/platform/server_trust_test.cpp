/*
 * Runs HTTPS requests from NetworkHttpClient against a TLS server in the same process and checks
 * how the certificate check and an optional evaluator together settle the outcome. Each table row
 * gets a new server, client and evaluator; the row decides whether the server's certificate is
 * added to the default CA list. Client and server share one thread, so nothing moves until the
 * test waits in the event loop. The default TLS configuration is process-wide state and has to be
 * put back after each row.
 */
#include "platform/network_http_client.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using platform::ServerTrustEvaluator;
using platform::UrlError;

namespace {

QByteArray fixture(const char* name)
{
    // A file that fails to open gives empty bytes, which surface later as a null certificate in
    // the test's first assertion.
    QFile f(QStringLiteral(":/lumra/tests/tls/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-answer HTTPS server on loopback with a self-signed certificate for 127.0.0.1.
class TlsServer : public QTcpServer {
public:
    TlsServer()
        : certificate(fixture("loopback.crt"))
        , key(fixture("loopback.key"), QSsl::Rsa)
    {
        // Port 0 lets the system pick a free port; the test reads it back through serverPort() for
        // the URL.
        listen(QHostAddress::LocalHost, 0);
    }
    QSslCertificate certificate;
    QSslKey key;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Certificate and key must be in place before startServerEncryption(), as the handshake
        // presents them.
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            if (socket->readAll().contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
        socket->startServerEncryption();
    }
};

struct RecordingEvaluator : ServerTrustEvaluator {
    explicit RecordingEvaluator(bool answer)
        : answer(answer)
    {
    }
    bool accept(const Challenge& c) override
    {
        challenges.append(c);
        return answer;
    }
    bool answer;
    QList<Challenge> challenges;
};

} // namespace

TEST(ServerTrust, TheEvaluatorDecidesAfterTheStandardCheckAndARefusalIsACancel)
{
    struct Case {
        const char* what;
        bool chainTrusted;
        // Empty means no evaluator is installed, which differs from false, an evaluator that
        // refuses.
        std::optional<bool> evaluatorAnswer;
        std::optional<int> errorCode; // none: the answer arrives
    };
    const std::vector<Case> cases = {
        {"untrusted, no evaluator", false, std::nullopt, UrlError::ServerCertificateUntrusted},
        {"untrusted, evaluator accepts", false, true, std::nullopt},
        {"untrusted, evaluator refuses", false, false, UrlError::Cancelled},
        {"trusted, evaluator accepts", true, true, std::nullopt},
        {"trusted, evaluator refuses", true, false, UrlError::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TlsServer server;
        ASSERT_FALSE(server.certificate.isNull());
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        if (c.chainTrusted) {
            QSslConfiguration trusting = original;
            trusting.addCaCertificate(server.certificate);
            QSslConfiguration::setDefaultConfiguration(trusting);
        }

        platform::NetworkHttpClient client;
        std::shared_ptr<RecordingEvaluator> evaluator;
        // Tests whether an answer is present, not its value, so a row with false still installs an
        // evaluator.
        if (c.evaluatorAnswer) {
            evaluator = std::make_shared<RecordingEvaluator>(*c.evaluatorAnswer);
            client.setServerTrustEvaluator(evaluator);
        }
        platform::HttpRequest request;
        request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/config").arg(server.serverPort()));
        std::optional<platform::HttpResult> result;
        auto handle = client.send(request, [&](platform::HttpResult r) { result = std::move(r); });
        const bool arrived = QTest::qWaitFor([&] { return result.has_value(); }, 5000);
        // Restored before the assertion below, because a failed ASSERT returns from the test and
        // would leave the added CA in place for later tests.
        QSslConfiguration::setDefaultConfiguration(original);
        ASSERT_TRUE(arrived);

        if (c.errorCode) {
            ASSERT_TRUE(std::holds_alternative<UrlError>(*result));
            EXPECT_EQ(std::get<UrlError>(*result).code, *c.errorCode);
        } else {
            // The streamed std::get runs only when the assertion fails; on a response it would
            // throw.
            ASSERT_TRUE(std::holds_alternative<platform::HttpResponse>(*result))
                << std::get<UrlError>(*result).code;
            EXPECT_EQ(std::get<platform::HttpResponse>(*result).body, "ok");
        }
        if (evaluator) {
            // Exactly one challenge is expected even when the chain is already trusted.
            ASSERT_EQ(evaluator->challenges.size(), 1);
            const auto& challenge = evaluator->challenges.front();
            EXPECT_EQ(challenge.host, "127.0.0.1");
            EXPECT_EQ(challenge.trusted, c.chainTrusted);
            EXPECT_EQ(challenge.errors.isEmpty(), c.chainTrusted);
            ASSERT_FALSE(challenge.chain.isEmpty());
            EXPECT_EQ(challenge.chain.front(), server.certificate);
        }
    }
}

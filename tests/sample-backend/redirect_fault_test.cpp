#include "fault_injector.h"
#include "support/sample_backend_session.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Another loopback host that takes whatever is sent to it, keeps it, and answers every request with an
// empty JSON object, as a server that wants the app's credentials would.
struct RecordingHost {
    QTcpServer server;
    QByteArray received;
    int connections = 0;

    RecordingHost()
    {
        EXPECT_TRUE(server.listen(QHostAddress(u"127.0.0.2"_qs), 0)) << server.errorString().toStdString();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray bytes = socket->readAll();
                    received += bytes;
                    if (bytes.contains("\r\n\r\n"))
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Content-Length: 2\r\n\r\n{}");
                });
            }
        });
    }

    QString origin() const
    {
        return QStringLiteral("http://127.0.0.2:") + QString::number(server.serverPort());
    }
};

struct RedirectFault : testsupport::SampleBackendSession {
    void SetUp() override { startFor(u"lumra"_qs); }

    // Every request to the path (a retry too) is sent on to the recording host.
    void redirect(const QString& path, int status)
    {
        server->faults().clear();
        QString reason;
        const auto rule = sample::FaultInjector::fromJson({{QStringLiteral("path"), path},
                                                           {QStringLiteral("status"), status},
                                                           {QStringLiteral("redirect"), host.origin()},
                                                           {QStringLiteral("times"), kTimes}},
                                                          &reason);
        ASSERT_TRUE(rule) << reason.toStdString();
        server->faults().add(*rule);
    }

    // The call fails with the refused redirect, once the server has answered it with one.
    template <class T>
    void expectRefused(const rx::Publisher<T, backend::BackendError>& publisher)
    {
        testsupport::Outcome<T> outcome;
        testsupport::start(publisher, outcome);
        // The client's retry waits a second on the main loop.
        ASSERT_TRUE(settle(
            [&] {
                scheduler.advance(std::chrono::seconds(1));
                return outcome.ended;
            },
            10000));
        ASSERT_TRUE(outcome.error) << "the call succeeded";
        EXPECT_TRUE(outcome.error->localizedDescription().contains(u"another server"_qs))
            << outcome.error->description().toStdString();
        const QJsonArray rules = server->faults().toJson();
        ASSERT_EQ(rules.size(), 1);
        EXPECT_LT(rules.first().toObject().value(u"times").toInt(), kTimes) << "no redirect was answered";
    }

    static constexpr int kTimes = 1000;
    RecordingHost host;
};

} // namespace

// Whoever can make the backend or the identity service answer a redirect gets nothing of the user's:
// no bearer token, client secret or device fields, and no identity or refresh token.
TEST_F(RedirectFault, NoCredentialFollowsARedirectToAnotherHost)
{
    userStore->verifyPhoneNumber(u"+61400000000"_qs);
    ASSERT_TRUE(settle([&] { return !userStore->isVerifyingPhoneNumber(); }, 10000));
    userStore->signInWithCredentials(u"123456"_qs);
    ASSERT_TRUE(settle([&] { return userStore->isSignedIn() && !userStore->isSigningIn(); }, 10000));
    // The bearer token is there before the API's answers turn into redirects.
    ASSERT_TRUE(await(client->fetchFavourites(), 10000).finished());

    {
        SCOPED_TRACE("the identity service's token call, its body kept by a 307");
        redirect(u"/identity/v1/token"_qs, 307);
        expectRefused(identity->getToken(true));
    }
    {
        SCOPED_TRACE("an API call with the bearer token");
        redirect(u"/api/user/favourites"_qs, 302);
        expectRefused(client->fetchFavourites());
    }
    {
        SCOPED_TRACE("the exchange of the identity token for a bearer token, its body kept by a 308");
        redirect(u"/api/authenticate"_qs, 308);
        client = makeClient(std::nullopt);
        expectRefused(client->fetchFavourites());
    }
    // A moment more in which a follow-up could still arrive.
    QTest::qWait(100);
    EXPECT_EQ(host.connections, 0) << host.received.toStdString();
    // The refused redirect is a failure of the network, not of the session: the user stays signed in.
    EXPECT_TRUE(userStore->isSignedIn());
}

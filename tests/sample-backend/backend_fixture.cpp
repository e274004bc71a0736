/*
 * Runs a SampleBackend inside the test process and talks to it over HTTP, waiting for each answer
 * before going on. SetUp starts a server for every test, and a test may call startBackend again
 * with other flags to replace it. Requests all come down to send, which adds credentials and
 * headers and keeps a local event loop running until the reply is finished. Server options and
 * request headers are filled from the same constants, so the two sides agree unless m_adjust
 * changes the options.
 */
#include "backend_fixture.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkRequest>

// The offset is written out, so this is the same instant whatever time zone the machine is in.
const char* const BackendFixture::kNow = "2026-03-02T08:00:00+11:00";
// This id and the secret below go out with Credentials::Mobility, the default of send; the
// security pair goes out with Credentials::Security.
const QString BackendFixture::kClientId = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString BackendFixture::kClientSecret = QStringLiteral("MobilitySecret0123456789abcdefgh");
const QString BackendFixture::kSecurityId = QStringLiteral("fedcba9876543210fedcba9876543210");
const QString BackendFixture::kSecuritySecret = QStringLiteral("SecuritySecret0123456789abcdefgh");
const QByteArray BackendFixture::kControlToken = QByteArrayLiteral("ControlToken0123456789abcdefghij");

void BackendFixture::SetUp()
{
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // directory.
    ASSERT_TRUE(m_dataDir.isValid());
    startBackend();
}

void BackendFixture::startBackend(const QStringList& flags)
{
    // The old server goes first, so that two never share the data directory. Kept-alive
    // connections are dropped with it, since they lead to a server that is gone.
    m_backend.reset();
    m_network.clearConnectionCache();
    // The first entry stands where a command line has the program name. Port 0 lets the system
    // choose a free port, which is why send builds its addresses from baseUrl().
    QStringList arguments{QStringLiteral("lumra-sample-backend"),
                          QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--data-dir"),
                          m_dataDir.path(),
                          QStringLiteral("--now"),
                          QString::fromLatin1(kNow),
                          QStringLiteral("--client-id"),
                          kClientId,
                          QStringLiteral("--client-secret"),
                          kClientSecret,
                          QStringLiteral("--security-client-id"),
                          kSecurityId,
                          QStringLiteral("--security-client-secret"),
                          kSecuritySecret,
                          QStringLiteral("--control-token"),
                          QString::fromLatin1(kControlToken)};
    arguments += flags;
    sample::BackendOptions options;
    QString error;
    ASSERT_TRUE(sample::BackendOptions::parse(arguments, &options, &error)) << error.toStdString();
    // Runs after parsing and before the server is built. SetUp has already started one server, so
    // a test that sets m_adjust in its body needs another startBackend for it to count.
    if (m_adjust)
        m_adjust(options);
    m_backend = std::make_unique<sample::SampleBackend>(options);
    // Set before start() so that lines logged while starting are kept too. m_log is not emptied on
    // a restart and gathers the lines of every server in the test.
    m_backend->setLogger([this](const QString& line) { m_log.append(line); });
    ASSERT_TRUE(m_backend->start());
}

// Does not fail the test by itself. When no HTTP answer arrives the status is 0 and error tells
// why, so callers check the status.
BackendFixture::Reply BackendFixture::send(const QByteArray& method, const QString& pathAndQuery,
                                           const QByteArray& body, Credentials credentials,
                                           const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs)
{
    QNetworkRequest request(QUrl(m_backend->baseUrl().toString() + pathAndQuery));
    // Ends the wait below when the transfer stalls: Qt aborts the request, and the aborted reply
    // still emits finished.
    request.setTransferTimeout(timeoutMs);
    if (credentials == Credentials::Mobility) {
        request.setRawHeader("client_id", kClientId.toUtf8());
        request.setRawHeader("client_secret", kClientSecret.toUtf8());
    } else if (credentials == Credentials::Security) {
        request.setRawHeader("client_id", kSecurityId.toUtf8());
        request.setRawHeader("client_secret", kSecuritySecret.toUtf8());
    }
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (pathAndQuery.startsWith(u"/_control"))
        request.setRawHeader("X-Control-Token", kControlToken);
    // Comes last because setRawHeader replaces a header of the same name, so a caller can override
    // the credentials, content type or control token set above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.entityTag = reply->rawHeader("ETag");
    reply->deleteLater();
    return result;
}

// Takes two requests: the first opens a verification, and the second sends its id back with the
// code. Neither carries client credentials. A refused step is recorded as a failure, and the
// method still returns the object in the last answer, which is empty when the body is not a JSON
// object.
QJsonObject BackendFixture::signIn(const QString& phone)
{
    const Reply verification = post(QStringLiteral("/identity/v1/verifications"),
                                    {{QStringLiteral("phoneNumber"), phone}}, Credentials::None);
    EXPECT_EQ(verification.status, 200) << verification.body.toStdString();
    const Reply answer =
        post(QStringLiteral("/identity/v1/sign-in"),
             {{QStringLiteral("verificationId"), verification.json().value(u"verificationId")},
              {QStringLiteral("code"), QStringLiteral("123456")}},
             Credentials::None);
    EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    return answer.json();
}

// A body that is not JSON parses to an empty object, which has no errors array, so the result is
// false. An empty array is false as well, and is ruled out before first() is called. Entries after
// the first are not looked at.
bool BackendFixture::isErrorBody(const QByteArray& body)
{
    const QJsonValue errors = QJsonDocument::fromJson(body).object().value(u"errors");
    if (!errors.isArray() || errors.toArray().isEmpty())
        return false;
    const QJsonObject first = errors.toArray().first().toObject();
    return first.value(u"title").isString() && first.value(u"detail").isString();
}

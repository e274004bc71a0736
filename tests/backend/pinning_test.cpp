/*
 * Follows key pinning from the hash of a certificate's key to a request refused over TLS. The hash
 * is the pin, a provider supplies the allowed pins, and the delegate combines host, standard trust
 * result and pin into one decision. The first tests take these parts singly, with generated
 * certificates and made-up challenges. The last one joins them in a real client against a local
 * TLS server and checks that the runner reports a refusal as a cancelled load.
 */
#include "backend/bundle_pinned_key_provider.h"
#include "backend/network_request_manager.h"
#include "backend/ssl_pinning_url_session_delegate.h"
#include "kit/fatal_error.h"
#include "platform/console_capture.h"
#include "platform/network_http_client.h"
#include "rx/virtual_scheduler.h"
#include "scoped_fatal_hook.h"
#include "test_certificate.h"

#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using backend::BackendError;
using backend::BundlePinnedKeyProvider;
using backend::SSLPinningURLSessionDelegate;
using platform::ServerTrustEvaluator;
using platform::UrlError;

namespace {

// Takes the place of the file-based provider, so a test can pick the allowed list without writing
// a file.
struct FixedKeys : backend::PublicKeyHashProvider {
    explicit FixedKeys(QStringList k)
        : keys(std::move(k))
    {
    }
    QStringList allowedKeys() override { return keys; }
    QStringList keys;
};

QString sha256Base64(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64());
}

// Made on first use and then shared, which saves generating a key per test. The object lives until
// the program ends, so references to it, such as the one TlsServer keeps, stay valid.
const TestCertificate& rsaCertificate()
{
    static const TestCertificate c = TestCertificate::make(TestCertificate::KeyType::rsa2048);
    return c;
}

// Serves both as a key that is not RSA and as the source of a valid pin belonging to some other
// certificate.
const TestCertificate& ecCertificate()
{
    static const TestCertificate c = TestCertificate::make(TestCertificate::KeyType::ecP256);
    return c;
}

// trusted is the result of the standard evaluation. The delegate receives it as an input, so a
// test can set it freely and needs no real chain of trust.
ServerTrustEvaluator::Challenge challenge(const QString& host, const QSslCertificate& leaf, bool trusted)
{
    ServerTrustEvaluator::Challenge c;
    c.host = host;
    c.chain = {leaf};
    c.trusted = trusted;
    return c;
}

} // namespace

// For a 2048-bit RSA key the fixed header followed by the PKCS#1 key hashes to the same value as
// the full key info. Pins made in either way are therefore interchangeable.
TEST(PinningTest, TheHashIsOfTheRealKeyInfoAndMatchesTheHeaderFormForRsa2048)
{
    const auto& rsa = rsaCertificate();
    ASSERT_FALSE(rsa.certificate.isNull());
    const QByteArray header = QByteArray::fromHex("30820122300d06092a864886f70d01010105000382010f00");
    ASSERT_EQ(header.size(), 24);
    EXPECT_EQ(backend::publicKeyHash(rsa.certificate), sha256Base64(header + rsa.pkcs1Der));
    EXPECT_EQ(backend::publicKeyHash(rsa.certificate), sha256Base64(rsa.spkiDer));
    // A SHA-256 hash has 32 bytes, which Base64 writes as 44 characters, padding included.
    EXPECT_EQ(backend::publicKeyHash(rsa.certificate).size(), 44);

    // An elliptic-curve key hashes its own key info, not an RSA header glued to it.
    const auto& ec = ecCertificate();
    ASSERT_FALSE(ec.certificate.isNull());
    EXPECT_EQ(backend::publicKeyHash(ec.certificate), sha256Base64(ec.spkiDer));
}

// Pinning adds to the standard evaluation and does not replace it: a listed key cannot rescue a
// failed evaluation. For the pinned host one matching entry is enough, wherever it stands in the
// list.
TEST(PinningTest, DelegateDecisions)
{
    const auto& rsa = rsaCertificate();
    const QString pin = backend::publicKeyHash(rsa.certificate);
    const QString otherPin = backend::publicKeyHash(ecCertificate().certificate);
    struct Case {
        const char* what;
        QString host;
        bool trusted;
        QStringList keys;
        bool accepted;
    };
    // An empty list refuses the pinned host; it does not switch the check off. The empty pin text
    // matters because the provider turns a bare "sha256/" entry into exactly that, and it must not
    // match a certificate.
    const Case cases[] = {
        {"other host, standard evaluation passes: no hash check", u"other.example"_qs, true, {}, true},
        {"other host, evaluation fails", u"other.example"_qs, false, {pin}, false},
        {"pinned host, listed key", u"api.example"_qs, true, {otherPin, pin}, true},
        {"pinned host, key not listed", u"api.example"_qs, true, {otherPin}, false},
        {"pinned host, listed key but evaluation fails", u"api.example"_qs, false, {pin}, false},
        {"pinned host, empty list", u"api.example"_qs, true, {}, false},
        {"pinned host, empty pin text", u"api.example"_qs, true, {QString()}, false},
        {"host compared case-sensitively", u"API.example"_qs, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SSLPinningURLSessionDelegate delegate(std::make_shared<FixedKeys>(c.keys), u"api.example"_qs);
        EXPECT_EQ(delegate.accept(challenge(c.host, rsa.certificate, c.trusted)), c.accepted);
    }
    SSLPinningURLSessionDelegate delegate(std::make_shared<FixedKeys>(QStringList{pin}), u"api.example"_qs);
    // Its chain stays empty while host, trust and key list are all in order, so the missing
    // certificate is what causes the refusal.
    ServerTrustEvaluator::Challenge empty;
    empty.host = u"api.example"_qs;
    empty.trusted = true;
    EXPECT_FALSE(delegate.accept(empty)) << "no certificate in the chain";
}

// The provider reads the named .json file from the directory, strips the "sha256/" prefix and
// keeps the order of the entries. An entry with nothing behind the prefix is kept as an empty text
// and does not stop the app.
TEST(PinningTest, PinnedKeysFileIsReadOnceAndBadFilesStopTheApp)
{
    QTemporaryDir dir;
    // The QFile is closed at the end of the lambda, which flushes it, so the provider finds the
    // complete text.
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QLatin1String(name) + u".json"_qs));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    };
    write("keys", R"({"keys": ["sha256/AAAA", "sha256/", "sha256/BB+/="]})");
    BundlePinnedKeyProvider provider(u"keys"_qs, dir.path());
    EXPECT_EQ(provider.allowedKeys(), (QStringList{u"AAAA"_qs, QString(), u"BB+/="_qs}));
    // With the file gone, a second read would end in the fatal error of the "missing" case below.
    QFile::remove(dir.filePath(u"keys.json"_qs));
    EXPECT_EQ(provider.allowedKeys().size(), 3) << "cached after the first read";

    write("empty", R"({"keys": []})");
    EXPECT_TRUE(BundlePinnedKeyProvider(u"empty"_qs, dir.path()).allowedKeys().isEmpty());

    // Turns the fatal stop into a FatalStop exception that the loop can catch; without it the
    // first bad file would end the test program.
    ScopedFatalHook hook;
    struct Bad {
        const char* name;
        QByteArray text;
        const char* message;
    };
    // The message tells how far reading got: no file or no JSON, then JSON of the wrong shape,
    // then an entry without the exact lower-case prefix. A number among the keys counts as a wrong
    // shape, not as a badly formatted entry.
    const Bad bad[] = {
        {"missing", {}, "Error loading/deserialising keys.json file"},
        {"notjson", "keys: []", "Error loading/deserialising keys.json file"},
        {"array", R"(["sha256/AAAA"])", "Unexpected JSON Structure"},
        {"nokeys", R"({"pins": []})", "Unexpected JSON Structure"},
        {"numbers", R"({"keys": [1]})", "Unexpected JSON Structure"},
        {"upper", R"({"keys": ["SHA256/AAAA"]})",
         "Invalidly formatted key entry. Expecting 'sha256/<PublicKeyInfoHash>'"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        // A null text stands for a file that is not written at all.
        if (!b.text.isNull())
            write(b.name, b.text);
        BundlePinnedKeyProvider p(QLatin1String(b.name), dir.path());
        try {
            p.allowedKeys();
            ADD_FAILURE() << "expected the app to stop";
        } catch (const FatalStop& stop) {
            EXPECT_STREQ(stop.what(), b.message);
        }
    }
}

// The kind of error counts as well as its number: neither status 999 nor the identity service's
// code -999 is taken for a cancelled load.
TEST(PinningTest, IsCancelledURLErrorOnlyForTheCancelledLoad)
{
    EXPECT_TRUE(BackendError(UrlError(UrlError::Cancelled)).isCancelledURLError());
    EXPECT_FALSE(BackendError(UrlError(UrlError::TimedOut)).isCancelledURLError());
    EXPECT_FALSE(BackendError(UrlError(UrlError::NotConnectedToInternet)).isCancelledURLError());
    EXPECT_FALSE(BackendError(backend::APIError::badData()).isCancelledURLError());
    EXPECT_FALSE(BackendError(backend::APIError::statusCode(backend::StatusCodeError(999, std::nullopt)))
                     .isCancelledURLError());
    EXPECT_FALSE(
        BackendError(backend::IdentityServiceError{u"AuthErrorDomain"_qs, -999, {}}).isCancelledURLError());
}

namespace {

// A one-answer HTTPS server on loopback with the test's certificate.
class TlsServer : public QTcpServer {
public:
    // Keeps a reference to the certificate, which must outlive the server.
    explicit TlsServer(const TestCertificate& c)
        : m_cert(c)
    {
        // Port 0 lets the system choose a free port; the test reads it back with serverPort().
        listen(QHostAddress::LocalHost, 0);
    }

protected:
    // Overridden because a plain QTcpServer would create an unencrypted socket. The socket is a
    // child of the server and is deleted with it.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Certificate and key must be set before startServerEncryption(), since the handshake
        // presents them.
        socket->setLocalCertificate(m_cert.certificate);
        socket->setPrivateKey(m_cert.privateKey);
        // readyRead reports decrypted bytes, so a client that breaks off the handshake sends no
        // request and gets no answer.
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            if (socket->readAll().contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
        socket->startServerEncryption();
    }

private:
    const TestCertificate& m_cert;
};

} // namespace

// Both rounds use the same server and certificate; the list of allowed keys is the one difference,
// so it must be what decides the outcome.
TEST(PinningTest, ARefusedServerEndsTheRequestAsCancelled)
{
    const auto& rsa = rsaCertificate();
    TlsServer server(rsa);
    // The default configuration applies to the whole process, so it is saved here and put back at
    // the end. The test's certificate has to be added as an authority, or the standard evaluation
    // would refuse it in both rounds and the pins would decide nothing.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(rsa.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ConsoleCapture console;
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        // A new client for each round, so a connection made under the other key list cannot be
        // reused.
        auto http = std::make_shared<platform::NetworkHttpClient>();
        const QStringList keys =
            listed ? QStringList{backend::publicKeyHash(rsa.certificate)} : QStringList{};
        // The host must equal the one in the URL; for a different host the delegate skips the key
        // check.
        http->setServerTrustEvaluator(std::make_shared<SSLPinningURLSessionDelegate>(
            std::make_shared<FixedKeys>(keys), u"127.0.0.1"_qs));
        backend::NetworkRequestManager runner(http);
        platform::HttpRequest request;
        request.url =
            QUrl(u"https://127.0.0.1:"_qs + QString::number(server.serverPort()) + u"/api/app-config"_qs);
        std::optional<BackendError> error;
        std::optional<QByteArray> body;
        // A retry count of zero delivers the failure at once. With retries it would be held on the
        // virtual clock, which nothing advances here.
        auto c = runner.request(request, 0)
                     .sink([&](const QByteArray& b) { body = b; },
                           [&](const rx::Completion<BackendError>& done) {
                               if (done.isFailure())
                                   error = done.error();
                           });
        // Real sockets need the Qt event loop, which this runs until a body or an error is there,
        // for at most ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return error || body; }, 10000));
        if (listed) {
            EXPECT_EQ(body, QByteArray("ok"));
        } else {
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->isCancelledURLError()) << error->description().toStdString();
        }
    }
    QSslConfiguration::setDefaultConfiguration(original);
}

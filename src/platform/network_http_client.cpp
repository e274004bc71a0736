#include "platform/network_http_client.h"

#include "platform/body_inflater.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace platform {

namespace {

struct Call {
    HttpClient::Callback callback;
    QPointer<QNetworkReply> reply;
    bool transferTimedOut = false;
    bool sslErrorsSeen = false;
    bool trustAsked = false;
    bool trustRefused = false;
    // Why the client ended the transfer itself: an answer too large or unreadable, a redirect refused.
    std::optional<UrlError> failure;

    // The body of the answer under way, taken as it arrives: as sent, or inflated when the client asked
    // for the coding itself.
    bool decodes = false;
    QByteArray body;
    std::unique_ptr<BodyInflater> inflater;
    QByteArray unaskedCoding;
    bool bodySeen = false;

    void fail(UrlError error)
    {
        if (!failure)
            failure = std::move(error);
        if (reply)
            reply->abort();
    }
};

// What the client asks for when the caller names no coding of its own.
constexpr char kAcceptedCodings[] = "gzip, deflate";

int clampedMs(std::chrono::milliseconds ms)
{
    return int(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 0, std::numeric_limits<int>::max()));
}

int defaultPort(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// Scheme, host and port: where a request's headers and body may go.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// As it may be shown: the server chose it, so it is written encoded, in plain ASCII.
QString originOf(const QUrl& url)
{
    return QString::fromLatin1(
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .toEncoded());
}

// Qt turns 4xx and 5xx statuses into content, server and protocol errors; those are answers. A
// failure of the connection, the proxy or the protocol itself is not, even after a status arrived
// (an aborted or cut-off body).
bool isAnswerError(QNetworkReply::NetworkError error)
{
    const int e = int(error);
    if (e >= 1 && e < 200)
        return false;
    return error != QNetworkReply::ProtocolUnknownError && error != QNetworkReply::ProtocolFailure;
}

// A new answer's head: its body starts over (an answer may follow a redirect within the origin).
void beginBody(Call& call, const QNetworkReply& reply, qint64 maxBody)
{
    call.body.clear();
    call.inflater.reset();
    call.unaskedCoding.clear();
    call.bodySeen = false;
    if (!call.decodes)
        return;
    QList<QByteArray> codings;
    for (const QByteArray& coding : reply.rawHeader("Content-Encoding").split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            codings.append(name);
    }
    if (codings.isEmpty())
        return;
    const auto format = codings.size() == 1 ? BodyInflater::formatNamed(codings.front()) : std::nullopt;
    if (format)
        call.inflater = std::make_unique<BodyInflater>(
            *format, maxBody > 0 ? maxBody : std::numeric_limits<qsizetype>::max() / 2);
    else
        call.unaskedCoding = codings.join(", ");
}

// Takes the bytes that arrived; false once the answer has failed.
bool takeBody(Call& call, QNetworkReply& reply, qint64 maxBody)
{
    // An aborted reply is closed and reads nothing.
    const QByteArray bytes = reply.isOpen() ? reply.readAll() : QByteArray();
    if (call.failure)
        return false;
    if (bytes.isEmpty())
        return true;
    call.bodySeen = true;
    if (!call.unaskedCoding.isEmpty()) {
        call.fail(BodyInflater::unreadable(QStringLiteral("it came in the \"") +
                                           QString::fromLatin1(call.unaskedCoding) +
                                           QStringLiteral("\" encoding, which was not asked for")));
        return false;
    }
    if (call.inflater) {
        if (call.inflater->feed(bytes))
            return true;
        call.fail(*call.inflater->error());
        return false;
    }
    call.body += bytes;
    if (maxBody > 0 && call.body.size() > maxBody) {
        call.body.clear();
        call.fail(BodyInflater::tooLarge(maxBody));
        return false;
    }
    return true;
}

int urlErrorCode(const Call& call, const QNetworkReply& reply)
{
    if (call.trustRefused)
        return UrlError::Cancelled;
    if (call.transferTimedOut)
        return UrlError::TimedOut;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return UrlError::CannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
        return UrlError::NetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return UrlError::CannotFindHost;
    case QNetworkReply::TimeoutError:
        return UrlError::TimedOut;
    case QNetworkReply::OperationCanceledError:
        // Our own cancel delivers nothing, so an abort that reaches here is the idle limit.
        return UrlError::TimedOut;
    case QNetworkReply::SslHandshakeFailedError:
        return call.sslErrorsSeen ? UrlError::ServerCertificateUntrusted : UrlError::SecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return UrlError::NotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
        return UrlError::HttpTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return UrlError::UnsupportedUrl;
    case QNetworkReply::ProtocolFailure:
        return UrlError::BadServerResponse;
    case QNetworkReply::UnknownNetworkError:
        // The socket layer reports a missing route only in its text.
        if (reply.errorString().contains(QLatin1String("unreachable"), Qt::CaseInsensitive))
            return UrlError::NotConnectedToInternet;
        return UrlError::Unknown;
    default:
        return UrlError::Unknown;
    }
}

HttpResult resultOf(Call& call, QNetworkReply& reply)
{
    if (call.failure)
        return *call.failure;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || call.trustRefused || call.transferTimedOut || !isAnswerError(reply.error()))
        return UrlError(urlErrorCode(call, reply));
    HttpResponse response;
    response.status = status.toInt();
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        // What is delivered is the inflated body: its coding and length on the wire no longer apply.
        if (call.inflater && call.bodySeen &&
            (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0 ||
             name.compare("Content-Length", Qt::CaseInsensitive) == 0))
            continue;
        response.headers.append({name, value});
    }
    response.body = call.inflater ? call.inflater->takeBody() : std::exchange(call.body, {});
    response.url = reply.url();
    return response;
}

} // namespace

NetworkHttpClient::NetworkHttpClient()
    : NetworkHttpClient(Limits())
{
}

NetworkHttpClient::NetworkHttpClient(Limits limits)
    : m_limits(limits)
    , m_manager(std::make_unique<QNetworkAccessManager>())
    , m_alive(std::make_shared<bool>(true))
{
    m_manager->setAutoDeleteReplies(false);
}

NetworkHttpClient::~NetworkHttpClient()
{
    *m_alive = false;
    // Replies are children of the manager and go with it, without emitting anything.
    m_manager.reset();
}

void NetworkHttpClient::setServerTrustEvaluator(std::shared_ptr<ServerTrustEvaluator> evaluator)
{
    m_evaluator = std::move(evaluator);
}

rx::Cancellable NetworkHttpClient::send(const HttpRequest& request, Callback callback)
{
    auto call = std::make_shared<Call>();
    call->callback = std::move(callback);
    std::weak_ptr<bool> alive = m_alive;

    auto finishWith = [call, alive](HttpResult result) {
        if (alive.expired() || !call->callback)
            return;
        auto callback = std::exchange(call->callback, nullptr);
        callback(std::move(result));
    };

    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.isRelative() || request.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        const int code =
            request.url.isValid() && !request.url.isRelative() ? UrlError::UnsupportedUrl : UrlError::BadUrl;
        QMetaObject::invokeMethod(
            m_manager.get(), [finishWith, code] { finishWith(UrlError(code)); }, Qt::QueuedConnection);
        return rx::Cancellable([call] { call->callback = nullptr; });
    }

    QNetworkRequest qRequest(request.url);
    qRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Every redirect is put to the client first: none may take the request's headers and body to
    // another origin.
    qRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::UserVerifiedRedirectPolicy);
    // A null value would drop the header; an empty one is still sent.
    for (const auto& [name, value] : request.headers)
        qRequest.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    // Asked for here rather than by Qt, whose own inflating neither keeps the limit nor notices a cut
    // stream; a caller that names a coding gets the body as it came.
    call->decodes = std::none_of(request.headers.cbegin(), request.headers.cend(), [](const auto& header) {
        return header.first.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
    });
    if (call->decodes)
        qRequest.setRawHeader("Accept-Encoding", kAcceptedCodings);
    auto idle = m_limits.idle;
    if (request.timeout.count() > 0)
        idle = idle.count() > 0 ? std::min(idle, request.timeout) : request.timeout;
    qRequest.setTransferTimeout(clampedMs(idle));

    const QByteArray method = request.method.isEmpty() ? QByteArray("GET") : request.method.toUpper();
    QNetworkReply* reply = nullptr;
    if (method == "GET" && request.body.isEmpty())
        reply = m_manager->get(qRequest);
    else if (method == "HEAD")
        reply = m_manager->head(qRequest);
    else
        reply = m_manager->sendCustomRequest(qRequest, method, request.body);
    call->reply = reply;

    if (m_limits.transfer.count() > 0) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, reply, [call, reply] {
            call->transferTimedOut = true;
            reply->abort();
        });
        timer->start(clampedMs(m_limits.transfer));
    }

    if (auto evaluator = m_evaluator) {
        const QString host = request.url.host();
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [call, reply, evaluator, host](const QList<QSslError>& errors) {
                             call->sslErrorsSeen = true;
                             call->trustAsked = true;
                             const ServerTrustEvaluator::Challenge challenge{
                                 host, reply->sslConfiguration().peerCertificateChain(), false, errors};
                             if (evaluator->accept(challenge))
                                 reply->ignoreSslErrors();
                             else
                                 call->trustRefused = true;
                         });
        QObject::connect(reply, &QNetworkReply::encrypted, reply, [call, reply, evaluator, host] {
            if (call->trustAsked)
                return;
            call->trustAsked = true;
            const ServerTrustEvaluator::Challenge challenge{
                host, reply->sslConfiguration().peerCertificateChain(), true, {}};
            if (!evaluator->accept(challenge)) {
                call->trustRefused = true;
                reply->abort();
            }
        });
    } else {
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [call] { call->sslErrorsSeen = true; });
    }

    const QUrl origin = request.url;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [call, reply, origin](const QUrl& target) {
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        call->fail(UrlError(UrlError::BadServerResponse,
                            QStringLiteral("The server redirected the request to another server (") +
                                originOf(target) + QStringLiteral("), which the app does not follow.")));
    });

    // The body is taken as it arrives: the answer stops as soon as its announced length, or the bytes
    // received (inflated), pass the limit, rather than holding whatever the server sends. A HEAD answer
    // announces the length of a body it does not carry.
    const qint64 maxBody = m_limits.maxBodyBytes;
    const bool head = method == "HEAD";
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [call, reply, maxBody, head] {
        beginBody(*call, *reply, maxBody);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!head && maxBody > 0 && length.isValid() && length.toLongLong() > maxBody)
            call->fail(BodyInflater::tooLarge(maxBody));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [call, reply, maxBody] { takeBody(*call, *reply, maxBody); });

    QObject::connect(reply, &QNetworkReply::finished, reply, [call, reply, finishWith, maxBody] {
        reply->deleteLater();
        if (!call->callback)
            return;
        // A whole answer whose coded body ends before its stream does was cut short on its way.
        if (takeBody(*call, *reply, maxBody) && call->inflater && isAnswerError(reply->error()) &&
            !call->inflater->finish())
            call->failure = *call->inflater->error();
        finishWith(resultOf(*call, *reply));
    });

    return rx::Cancellable([call] {
        if (!call->callback)
            return;
        call->callback = nullptr;
        if (QNetworkReply* r = call->reply) {
            r->abort();
            r->deleteLater();
        }
    });
}

} // namespace platform

#include "platform/network_http_client.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

struct Call {
    HttpClient::Callback callback;
    QPointer<QNetworkReply> reply;
    bool transferTimedOut = false;
    bool tooLarge = false;
    bool sslErrorsSeen = false;
    bool trustAsked = false;
    bool trustRefused = false;
};

int clampedMs(std::chrono::milliseconds ms)
{
    return int(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 0, std::numeric_limits<int>::max()));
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

// Qt reports a body it could not decompress (a broken or bomb-like stream) as an unknown content
// error; with a status below 400 nothing else gives that error, and above it only its text tells.
bool decompressionFailed(const QNetworkReply& reply, int status)
{
    return reply.error() == QNetworkReply::UnknownContentError &&
           (status < 400 || reply.errorString().contains(QLatin1String("ecompress"), Qt::CaseInsensitive));
}

int urlErrorCode(const Call& call, const QNetworkReply& reply)
{
    if (call.trustRefused)
        return UrlError::Cancelled;
    if (call.tooLarge)
        return UrlError::DataLengthExceedsMaximum;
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

HttpResult resultOf(const Call& call, QNetworkReply& reply, qint64 maxBodyBytes)
{
    if (call.tooLarge)
        return UrlError(UrlError::DataLengthExceedsMaximum,
                        QStringLiteral("The server's answer is larger than the limit of ") +
                            QString::number(maxBodyBytes) + QStringLiteral(" bytes."));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // What came of a body that failed to decompress is not the answer the server meant.
    if (status.isValid() && decompressionFailed(reply, status.toInt()))
        return UrlError(UrlError::BadServerResponse, UrlError::describe(UrlError::BadServerResponse) +
                                                         QStringLiteral(" (") + reply.errorString() +
                                                         QLatin1Char(')'));
    if (status.isValid() && !call.trustRefused && !call.transferTimedOut && isAnswerError(reply.error())) {
        HttpResponse response;
        response.status = status.toInt();
        for (const auto& [name, value] : reply.rawHeaderPairs())
            response.headers.append({name, value});
        response.body = reply.readAll();
        response.url = reply.url();
        return response;
    }
    return UrlError(urlErrorCode(call, reply));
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
    // A null value would drop the header; an empty one is still sent.
    for (const auto& [name, value] : request.headers)
        qRequest.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    auto idle = m_limits.idle;
    if (request.timeout.count() > 0)
        idle = idle.count() > 0 ? std::min(idle, request.timeout) : request.timeout;
    qRequest.setTransferTimeout(clampedMs(idle));
    // Qt's own check of a compressed body's ratio starts at the body limit rather than at its own
    // 10 MB, so a bomb never fills more than that before it is stopped.
    if (m_limits.maxBodyBytes > 0)
        qRequest.setDecompressedSafetyCheckThreshold(m_limits.maxBodyBytes);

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

    // The body stays in the reply until it finishes: stop as soon as the announced length or the
    // bytes received pass the limit, rather than holding whatever the server sends.
    // A HEAD answer announces the length of a body it does not carry.
    if (const qint64 maxBody = m_limits.maxBodyBytes; maxBody > 0 && method != "HEAD") {
        auto refuse = [call, reply] {
            call->tooLarge = true;
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBody, refuse] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maxBody)
                refuse();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBody, refuse] {
            if (reply->bytesAvailable() > maxBody)
                refuse();
        });
    }

    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [call, reply, finishWith, maxBody = m_limits.maxBodyBytes] {
                         reply->deleteLater();
                         if (!call->callback)
                             return;
                         finishWith(resultOf(*call, *reply, maxBody));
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

#include "platform/network_http_client.h"

#include "platform/body_inflater.h"

#include <QDeadlineTimer>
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

// How many redirects one request follows: an honest chain is one or two hops long.
constexpr int kMostRedirects = 5;

struct Call {
    HttpClient::Callback callback;
    std::weak_ptr<bool> alive;
    NetworkHttpClient::Limits limits;
    std::shared_ptr<ServerTrustEvaluator> evaluator;
    // The request as the next hop sends it: a redirect may change its address, method and body.
    HttpRequest request;
    // Whether the client asked for the coding itself, and so undoes it.
    bool decodes = false;
    int redirects = 0;
    // The end of the whole transfer, every hop included.
    QDeadlineTimer deadline = QDeadlineTimer::Forever;
    QPointer<QNetworkReply> reply;

    // The hop under way.
    bool transferTimedOut = false;
    bool sslErrorsSeen = false;
    bool trustAsked = false;
    bool trustRefused = false;
    // Why the client ended the transfer itself: an answer too large or unreadable, a redirect refused.
    std::optional<UrlError> failure;
    // A redirect's status and where it leads; its own body is not read.
    int redirectStatus = 0;
    std::optional<QUrl> next;
    // The body of the answer, taken as it arrives and decoded.
    std::unique_ptr<BodyDecoder> decoder;

    void fail(UrlError error)
    {
        if (!failure)
            failure = std::move(error);
        if (reply)
            reply->abort();
    }

    void finish(HttpResult result)
    {
        if (alive.expired() || !callback)
            return;
        auto last = std::exchange(callback, nullptr);
        last(std::move(result));
    }

    qint64 maxBody() const
    {
        return limits.maxBodyBytes > 0 ? limits.maxBodyBytes : std::numeric_limits<qsizetype>::max() / 2;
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

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

// Where a redirect leads, or why it is not followed. Nothing has been sent there yet.
void takeRedirect(Call& call, const QNetworkReply& reply, int status)
{
    call.redirectStatus = status;
    const QByteArray location = reply.rawHeader("Location").trimmed();
    if (location.isEmpty()) {
        call.fail(UrlError(UrlError::BadServerResponse,
                           QStringLiteral("The server redirected the request without saying where to.")));
        return;
    }
    const QUrl target = call.request.url.resolved(QUrl::fromEncoded(location));
    if (!target.isValid() || target.isRelative() || target.host().isEmpty()) {
        call.fail(
            UrlError(UrlError::BadServerResponse,
                     QStringLiteral("The server redirected the request to an address that is not valid.")));
        return;
    }
    if (!sameOrigin(call.request.url, target)) {
        call.fail(UrlError(UrlError::BadServerResponse,
                           QStringLiteral("The server redirected the request to another server (") +
                               originOf(target) + QStringLiteral("), which the app does not follow.")));
        return;
    }
    if (call.redirects >= kMostRedirects) {
        call.fail(UrlError(
            UrlError::HttpTooManyRedirects,
            QStringLiteral("The server redirected the request more than %1 times.").arg(kMostRedirects)));
        return;
    }
    // A name and password in the address are the server's words, not the caller's credentials.
    call.next = target.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

// A new answer's head: a redirect to follow, or the answer whose body is read.
void beginAnswer(Call& call, const QNetworkReply& reply, bool head)
{
    if (call.failure || call.decoder || call.redirectStatus)
        return;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && isRedirect(status.toInt())) {
        takeRedirect(call, reply, status.toInt());
        return;
    }
    const qint64 maxBody = call.maxBody();
    call.decoder = std::make_unique<BodyDecoder>(
        call.decodes ? reply.rawHeader("Content-Encoding") : QByteArray(), maxBody);
    // A HEAD answer announces the length of a body it does not carry.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!head && length.isValid() && length.toLongLong() > maxBody)
        call.fail(BodyInflater::tooLarge(maxBody));
}

// Takes the bytes that arrived; false once the answer has failed.
bool takeBody(Call& call, QNetworkReply& reply, bool head)
{
    // An aborted reply is closed and reads nothing.
    const QByteArray bytes = reply.isOpen() ? reply.readAll() : QByteArray();
    if (call.failure)
        return false;
    if (bytes.isEmpty())
        return true;
    beginAnswer(call, reply, head);
    // A redirect's own body is read only to be dropped.
    if (call.failure || !call.decoder)
        return !call.failure;
    if (call.decoder->feed(bytes))
        return true;
    call.fail(*call.decoder->error());
    return false;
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
    // An interim status is never the answer: the final one did not come.
    if (status.toInt() < 200)
        return BodyInflater::unreadable(QStringLiteral("it ended after the interim status ") +
                                        QString::number(status.toInt()));
    HttpResponse response;
    response.status = status.toInt();
    const bool decoded = call.decoder && call.decoder->decodes() && call.decoder->bodySeen();
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        // What is delivered is the decoded body: its coding and length on the wire no longer apply.
        if (decoded && (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0 ||
                        name.compare("Content-Length", Qt::CaseInsensitive) == 0))
            continue;
        response.headers.append({name, value});
    }
    if (call.decoder)
        response.body = call.decoder->takeBody();
    response.url = reply.url();
    return response;
}

// The request the next hop sends: 301 and 302 turn a POST into a GET, 303 any method but HEAD, without
// the body and the headers that describe it; 307 and 308 keep the method and the body.
void redirectRequest(Call& call)
{
    HttpRequest& request = call.request;
    const bool toGet =
        call.redirectStatus == 303
            ? request.method != "HEAD"
            : (call.redirectStatus == 301 || call.redirectStatus == 302) && request.method == "POST";
    if (toGet) {
        request.method = "GET";
        request.body.clear();
        request.headers.removeIf([](const auto& header) {
            for (const char* name : {"Content-Type", "Content-Length", "Content-Encoding", "Content-Language",
                                     "Content-Location"}) {
                if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        });
    }
    request.url = *call.next;
    ++call.redirects;
}

void sendHop(const std::shared_ptr<Call>& call, QNetworkAccessManager& manager)
{
    call->transferTimedOut = false;
    call->sslErrorsSeen = false;
    call->trustAsked = false;
    call->trustRefused = false;
    call->failure.reset();
    call->redirectStatus = 0;
    call->next.reset();
    call->decoder.reset();
    const HttpRequest& request = call->request;

    QNetworkRequest qRequest(request.url);
    qRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Each redirect is followed here, one hop at a time, so that none takes the request's headers and
    // body to another origin and each hop is sent once.
    qRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A null value would drop the header; an empty one is still sent.
    for (const auto& [name, value] : request.headers)
        qRequest.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    if (call->decodes)
        qRequest.setRawHeader("Accept-Encoding", kAcceptedCodings);
    auto idle = call->limits.idle;
    if (request.timeout.count() > 0)
        idle = idle.count() > 0 ? std::min(idle, request.timeout) : request.timeout;
    qRequest.setTransferTimeout(clampedMs(idle));

    const QByteArray& method = request.method;
    QNetworkReply* reply = nullptr;
    if (method == "GET" && request.body.isEmpty())
        reply = manager.get(qRequest);
    else if (method == "HEAD")
        reply = manager.head(qRequest);
    else
        reply = manager.sendCustomRequest(qRequest, method, request.body);
    call->reply = reply;

    if (!call->deadline.isForever()) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, reply, [call, reply] {
            call->transferTimedOut = true;
            reply->abort();
        });
        timer->start(
            int(std::clamp<qint64>(call->deadline.remainingTime(), 0, std::numeric_limits<int>::max())));
    }

    if (auto evaluator = call->evaluator) {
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

    // The body is taken as it arrives: the answer stops as soon as its announced length, or the bytes
    // received (decoded), pass the limit, rather than holding whatever the server sends.
    const bool head = method == "HEAD";
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [call, reply, head] { beginAnswer(*call, *reply, head); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [call, reply, head] { takeBody(*call, *reply, head); });

    QObject::connect(reply, &QNetworkReply::finished, reply, [call, reply, head] {
        reply->deleteLater();
        if (!call->callback || call->reply != reply)
            return;
        const bool whole = takeBody(*call, *reply, head) && isAnswerError(reply->error()) &&
                           !call->transferTimedOut && !call->trustRefused;
        if (whole)
            beginAnswer(*call, *reply, head);
        if (whole && call->next && !call->failure) {
            redirectRequest(*call);
            sendHop(call, *reply->manager());
            return;
        }
        // A whole answer whose coded body ends before its stream does was cut short on its way.
        if (whole && call->decoder && !call->failure && !call->decoder->finish())
            call->failure = *call->decoder->error();
        call->finish(resultOf(*call, *reply));
    });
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
    call->alive = m_alive;

    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.isRelative() || request.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        const int code =
            request.url.isValid() && !request.url.isRelative() ? UrlError::UnsupportedUrl : UrlError::BadUrl;
        QMetaObject::invokeMethod(
            m_manager.get(), [call, code] { call->finish(UrlError(code)); }, Qt::QueuedConnection);
        return rx::Cancellable([call] { call->callback = nullptr; });
    }

    call->limits = m_limits;
    call->evaluator = m_evaluator;
    call->request = request;
    call->request.method = request.method.isEmpty() ? QByteArray("GET") : request.method.toUpper();
    // Asked for here rather than by Qt, whose own inflating neither keeps the limit nor notices a cut
    // stream; a caller that names a coding gets the body as it came.
    call->decodes = std::none_of(request.headers.cbegin(), request.headers.cend(), [](const auto& header) {
        return header.first.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
    });
    if (m_limits.transfer.count() > 0)
        call->deadline = QDeadlineTimer(m_limits.transfer, Qt::PreciseTimer);
    sendHop(call, *m_manager);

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

/*
 * Runs the sample server on one loopback port. The constructor builds the services from the
 * options, start() opens the listener, and handleRequest() takes a request through its place in
 * the connection's order, the fault rules, dispatch by path prefix and the written answer. API and
 * control requests can also be refused on their head alone, through the screen that start() puts
 * in the connection policy. The /_control endpoints change the fault rules and the clock shared by
 * the services, so a test can steer the server while it runs.
 */
#include "sample_backend.h"

#include "api_request.h"
#include "backend_api.h"
#include "backend_clock.h"
#include "connection_watch.h"
#include "guarded_tcp_server.h"
#include "identity_service.h"
#include "private_files.h"
#include "sample_city.h"
#include "token_signer.h"
#include "web_pages.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace sample {

namespace {

// Methods not listed become "OTHER", so that the log, the fault rules and dispatch() still have a
// word to work with.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

} // namespace

// The clock, city and signer are built before the services that are handed them, and the API comes
// last because it takes the identity service too. Keep that order when adding a service.
SampleBackend::SampleBackend(BackendOptions options, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_options(std::move(options))
    , m_clock(std::make_unique<BackendClock>(m_options.now))
{
    for (const FaultRule& rule : m_options.faults)
        m_faults.add(rule);
    m_city = std::make_unique<SampleCity>(CityPlan::builtIn(CityPlan::cityOfEdition(m_options.edition)),
                                          m_options.cityZone(), m_options.seed, m_options.density);
    // Before anything is read from it or written to it.
    PrivateFiles::prepareFolder(m_options.dataDir);
    m_signer = std::make_unique<TokenSigner>(TokenSigner::loadOrCreateSecret(m_options.dataDir));
    IdentityService::Settings identity;
    identity.smsCode = m_options.smsCode;
    identity.tokenLifetimeSeconds = m_options.tokenLifetimeSeconds;
    identity.recentLoginSeconds = m_options.recentLoginSeconds;
    // Identity lines go through log() as well, so they are escaped and reach the same logger as
    // the request lines.
    m_identity = std::make_unique<IdentityService>(*m_clock, *m_signer, m_options.dataDir, identity,
                                                   [this](const QString& line) { log(line); });
    BackendApi::Settings api;
    api.clientId = m_options.clientId;
    api.clientSecret = m_options.clientSecret;
    api.securityClientId = m_options.securityClientId;
    api.securityClientSecret = m_options.securityClientSecret;
    api.configFile = m_options.configFile;
#ifdef LUMRA_SAMPLE_CONFIG_DIR
    api.configDirectory = QStringLiteral(LUMRA_SAMPLE_CONFIG_DIR);
#endif
    api.dataDirectory = m_options.dataDir;
    api.tokenLifetimeSeconds = m_options.tokenLifetimeSeconds;
    api.logLimitBytes = m_options.logLimitBytes;
    m_api = std::make_unique<BackendApi>(*m_city, *m_clock, *m_identity, *m_signer, api);
}

SampleBackend::~SampleBackend()
{
    // The listener and its connections go while what they call into is still here.
    qDeleteAll(servers());
}

bool SampleBackend::start()
{
    auto policy = std::make_shared<ConnectionPolicy>();
    policy->maxBodyBytes = m_options.maxBodyBytes;
    // Sixteen bodies of the largest size at once, whatever the number of connections.
    policy->maxBodyBytesHeld = 16 * m_options.maxBodyBytes;
    policy->idleTimeoutMs = m_options.idleTimeoutMs;
    // Both callbacks capture this object; the destructor deletes the servers before the members
    // these callbacks use are destroyed.
    policy->screen = [this](const ApiRequest& head) { return refusalBeforeBody(head); };
    policy->log = [this](const QString& line) { log(line); };
    auto* server =
        new GuardedTcpServer(std::move(policy), GuardedTcpServer::connectionsAllowedByLimit(), this, this);
    // On failure the server has not been bound yet, so it is deleted here and m_port keeps its old
    // value.
    if (!server->listen(QHostAddress::LocalHost, m_options.port)) {
        delete server;
        return false;
    }
    bind(server);
    // Read back from the server, since port 0 in the options lets the system choose one. The base
    // addresses and the Host test in controlRefusal() need the real number.
    m_port = server->serverPort();
    return true;
}

QUrl SampleBackend::baseUrl() const
{
    // Meaningful only after start() has succeeded, as are the three addresses built on it.
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(m_port));
}

QUrl SampleBackend::apiBase() const
{
    return QUrl(baseUrl().toString() + QStringLiteral("/api"));
}

QUrl SampleBackend::identityBase() const
{
    return QUrl(baseUrl().toString() + QStringLiteral("/identity/v1"));
}

QUrl SampleBackend::pagesBase() const
{
    return QUrl(baseUrl().toString() + QLatin1String(WebPages::prefix));
}

void SampleBackend::log(const QString& text) const
{
    // Lines carry request text (paths, numbers): escaped here, none can start a line of its own.
    const QString line = wire::escapedForLog(text);
    // A logger replaces stdout altogether and gets the line without a newline.
    if (m_logger) {
        m_logger(line);
        return;
    }
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Returns true on every path, which tells Qt the request is taken; an unknown address therefore
// gets its 404 from dispatch() and not from missingHandler(). The answer itself may be written
// later, from a timer or when its turn comes.
bool SampleBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ApiRequest call;
    call.method = methodName(request.method());
    call.path = request.url().path();
    call.query = QUrlQuery(request.url());
    call.headers = request.headers();
    call.body = request.body();
    QString shown = request.url().path() +
                    (request.url().hasQuery() ? u'?' + request.url().query(QUrl::FullyEncoded) : QString());
    // One line per request, however long its address.
    if (shown.size() > 512)
        shown = shown.left(512) + QStringLiteral("...");
    // The ticket fixes this request's place in the connection's order. It is drawn now, before a
    // fault can delay the answer, so that a later request cannot overtake it.
    QPointer<ConnectionWatch> watch = ConnectionWatch::of(socket);
    std::optional<quint64> ticket;
    if (watch) {
        ticket = watch->requestReceived();
        // After the request that ends the connection, or after a refusal: not answered.
        if (!ticket)
            return true;
    }

    // The rule is taken once per request, and the same one then decides delay, drop, redirect and
    // status. The controls are exempt: otherwise a rule matching their path could block the
    // request that clears it.
    std::optional<FaultRule> fault;
    if (!call.path.startsWith(u"/_control"))
        fault = m_faults.take(call.method, call.path);

    // Shared because the lambdas below are copied into std::function, which needs copyable
    // captures, while a responder can only be moved.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> connection(socket);
    // Answers go out in the order of their requests, whatever delays them.
    const auto send = [watch, ticket](std::function<void(bool closes)> write) {
        // The flag tells the writer whether to announce the end of the connection. Without a watch
        // there is no queue, so it writes at once and announces nothing.
        if (watch && ticket)
            watch->answer(*ticket, std::move(write));
        else
            write(false);
    };
    // Captures copies, since it may run from a timer after handleRequest() has returned and the
    // request is gone. A drop wins over a redirect, and a redirect over a status or a malformed
    // body.
    const auto answer = [this, call, fault, shown, responder, connection, send] {
        // The socket may have been deleted during the delay, which turns the QPointer null; then
        // there is nobody to answer.
        if (!connection)
            return;
        if (fault && fault->drop) {
            log(QStringLiteral("[api] ") + QString::fromLatin1(call.method) + u' ' + shown +
                QStringLiteral(" -> dropped (fault)"));
            // The cut waits its turn like an answer, so replies to earlier requests on the
            // connection go out first. The pointer is tested again because the socket can vanish
            // during that wait.
            send([connection](bool) {
                if (connection)
                    connection->abort();
            });
            return;
        }
        const QString kind = call.path.startsWith(u"/identity") ? QStringLiteral("[identity] ")
                             : call.path.startsWith(QLatin1String(WebPages::prefix))
                                 ? QStringLiteral("[pages] ")
                                 : QStringLiteral("[api] ");
        // Answered with an empty body and without asking a service. The rule's status is read
        // directly below, so a redirect rule has to carry one.
        if (fault && !fault->redirect.isEmpty()) {
            const QByteArray location =
                FaultInjector::redirectLocation(*fault, call.path, call.query.query(QUrl::FullyEncoded));
            log(kind + QString::fromLatin1(call.method) + u' ' + shown + QStringLiteral(" -> ") +
                QString::number(*fault->status) + QStringLiteral(" to ") + QString::fromLatin1(location) +
                QStringLiteral(" (redirect, fault)"));
            const auto status = QHttpServerResponder::StatusCode(*fault->status);
            send([responder, location, status](bool closes) {
                if (closes)
                    responder->write(QByteArray(), {{"Location", location}, {"Connection", "close"}}, status);
                else
                    responder->write(QByteArray(), {{"Location", location}}, status);
            });
            return;
        }
        // A rule with a status answers in place of the service, so the request has no effect
        // there. A malformed or merely delayed one still runs it and changes only the answer or
        // its timing.
        HttpReply reply = fault && fault->status ? faultReply(call, *fault) : dispatch(call);
        QString note;
        if (fault && fault->malformed && !fault->status) {
            // Keeps half the body, at least one byte, and adds two characters that break the JSON:
            // the 7 bytes {"a":1} become {"a"#.
            reply.body = reply.body.left(std::max<qsizetype>(1, reply.body.size() / 2)) + "\"#";
            note = QStringLiteral(" (malformed, fault)");
        } else if (fault && fault->status) {
            note = QStringLiteral(" (fault)");
        } else if (fault) {
            note = QStringLiteral(" (delayed, fault)");
        }
        // Quiet silences only requests without a fault; drops and redirects were logged above
        // whatever the setting.
        if (!(m_options.quiet && !fault))
            log(kind + QString::fromLatin1(call.method) + u' ' + shown + QStringLiteral(" -> ") +
                QString::number(reply.status) + note);
        const auto status = QHttpServerResponder::StatusCode(reply.status);
        // The headers are literal lists, so each pairing of entity tag and closing connection has
        // its own call. An empty tag sends no ETag header.
        send([responder, reply, status](bool closes) {
            if (!reply.entityTag.isEmpty() && closes)
                responder->write(
                    reply.body,
                    {{"Content-Type", reply.contentType}, {"ETag", reply.entityTag}, {"Connection", "close"}},
                    status);
            else if (!reply.entityTag.isEmpty())
                responder->write(reply.body, {{"Content-Type", reply.contentType}, {"ETag", reply.entityTag}},
                                 status);
            else if (closes)
                responder->write(reply.body, {{"Content-Type", reply.contentType}, {"Connection", "close"}},
                                 status);
            else
                responder->write(reply.body, {{"Content-Type", reply.contentType}}, status);
        });
    };
    // A delay holds for each kind of fault, so a drop with a delay cuts the connection late. With
    // this object as context, the timer does not fire once the backend is gone.
    if (fault && fault->delayMs > 0)
        QTimer::singleShot(fault->delayMs, this, answer);
    else if (fault && fault->drop)
        // Not from inside the server's own read handler.
        QTimer::singleShot(0, this, answer);
    else
        answer();
    return true;
}

void SampleBackend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket)
        .write(wire::errorBody(QStringLiteral("Not found"), request.url().path()),
               {{"Content-Type", "application/json"}}, QHttpServerResponder::StatusCode::NotFound);
}

// Follows the prefixes of dispatch(). Identity, page and unknown paths get no early refusal and
// are judged once the body is there.
std::optional<HttpReply> SampleBackend::refusalBeforeBody(const ApiRequest& head)
{
    if (head.path == u"/api" || head.path.startsWith(u"/api/"))
        return m_api->refusalBeforeBody(head);
    if (head.path.startsWith(u"/_control"))
        return controlRefusal(head);
    return std::nullopt;
}

HttpReply SampleBackend::dispatch(const ApiRequest& request)
{
    // The slash keeps "/apix" from matching, and the first test still lets the bare "/api"
    // through.
    if (request.path == u"/api" || request.path.startsWith(u"/api/"))
        return m_api->handle(request);
    if (request.path.startsWith(u"/identity/"))
        return m_identity->handle(request);
    if (request.path.startsWith(QLatin1String(WebPages::prefix) + u'/')) {
        // A page that is not found falls through to the common 404 at the end.
        if (auto page = WebPages::page(request.path))
            return *page;
    }
    if (request.path.startsWith(u"/_control")) {
        // The same test as on the head, repeated so that dispatch() does not depend on the screen
        // having run. It comes before the control's path is looked at, so a caller without the
        // token gets the refusal even for a control that does not exist.
        if (auto refused = controlRefusal(request))
            return *refused;
        if (request.path.startsWith(u"/_control/"))
            return control(request);
    }
    return HttpReply::error(404, QStringLiteral("Not found"),
                            QStringLiteral("No endpoint at ") + request.path);
}

// Needs a rule with a status, and answers in the error form of the service addressed. On identity
// paths the code is NetworkError from 500 up and MalformedRequest below: 503 gives the first, 400
// the second. The HTTP status is the rule's own in both forms.
HttpReply SampleBackend::faultReply(const ApiRequest& request, const FaultRule& rule)
{
    const QString detail = QStringLiteral("Status ") + QString::number(*rule.status) +
                           QStringLiteral(" injected for ") + request.path;
    if (request.path.startsWith(u"/identity/")) {
        const QJsonObject error{{QStringLiteral("domain"), QStringLiteral("AuthErrorDomain")},
                                {QStringLiteral("code"), *rule.status >= 500
                                                             ? int(IdentityService::NetworkError)
                                                             : int(IdentityService::MalformedRequest)},
                                {QStringLiteral("message"), detail}};
        return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}), *rule.status);
    }
    return HttpReply::error(*rule.status, QStringLiteral("Injected fault"), detail);
}

// The tests run in order and the first that fails answers: 403 for an Origin, 403 for another
// Host, 401 for the token, 415 for the body's type. They read only the method and headers, so the
// result is the same before and after the body has come.
std::optional<HttpReply> SampleBackend::controlRefusal(const ApiRequest& request) const
{
    if (request.header("Origin"))
        return HttpReply::error(
            403, QStringLiteral("Forbidden"),
            QStringLiteral("The controls do not answer web pages (the request has an Origin)."));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(m_port);
    if (request.header("Host").value_or(QByteArray()).trimmed().toLower() != host)
        return HttpReply::error(403, QStringLiteral("Forbidden"),
                                QStringLiteral("The controls answer only requests addressed to ") +
                                    QString::fromLatin1(host) + u'.');
    // Compared in full, whatever the first difference.
    const QByteArray expected = m_options.controlToken.toUtf8();
    const QByteArray given = request.header("X-Control-Token").value_or(QByteArray()).trimmed();
    // Or-ing never clears a bit, so zero at the end means equal length and equal bytes. The loop
    // stops at the shorter length to stay inside both arrays.
    int difference = int(given.size() != expected.size());
    for (qsizetype i = 0; i < std::min(given.size(), expected.size()); ++i)
        difference |= given[i] ^ expected[i];
    if (difference != 0)
        return HttpReply::error(
            401, QStringLiteral("Unauthorized"),
            QStringLiteral("Send the control token printed at start as X-Control-Token."));
    // Parameters after a semicolon are ignored, so "application/json; charset=utf-8" passes. GET
    // and DELETE need no type. The split gives one piece even for a missing header, so first() is
    // valid.
    const QByteArray type = request.header("Content-Type").value_or(QByteArray()).split(';').first();
    if ((request.method == "POST" || request.method == "PUT" || request.method == "PATCH") &&
        type.trimmed().toLower() != "application/json")
        return HttpReply::error(415, QStringLiteral("Unsupported media type"),
                                QStringLiteral("Send the control's body as application/json."));
    return std::nullopt;
}

HttpReply SampleBackend::control(const ApiRequest& request)
{
    // An empty or broken body gives a null document, which GET and DELETE ignore and both POST
    // branches answer with 400.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (request.path == u"/_control/faults") {
        if (request.method == "GET")
            return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("faults"), m_faults.toJson()}}));
        if (request.method == "DELETE") {
            m_faults.clear();
            return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("faults"), m_faults.toJson()}}));
        }
        if (request.method == "POST") {
            // A single object is wrapped so that both forms share the loop below. An empty list is
            // accepted and adds nothing.
            QJsonArray rules = document.isArray() ? document.array() : QJsonArray{document.object()};
            if (!document.isArray() && !document.isObject())
                return HttpReply::error(400, QStringLiteral("Bad request"),
                                        QStringLiteral("Send a fault object or a list of them."));
            // All rules are parsed before the first is added, so one bad entry in a list leaves
            // the faults as they were.
            QList<FaultRule> parsed;
            for (const QJsonValue& value : rules) {
                QString reason;
                const auto rule = FaultInjector::fromJson(value.toObject(), &reason);
                if (!rule)
                    return HttpReply::error(400, QStringLiteral("Bad request"), reason);
                parsed.append(*rule);
            }
            for (const FaultRule& rule : parsed)
                m_faults.add(rule);
            return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("faults"), m_faults.toJson()}}));
        }
        return HttpReply::error(405, QStringLiteral("Method not allowed"),
                                QStringLiteral("Use GET, POST or DELETE."));
    }
    if (request.path == u"/_control/clock") {
        if (request.method == "POST") {
            const QJsonObject body = document.object();
            // A string in "now" wins when both keys are sent; a value of another type counts as
            // missing.
            if (body.value(u"now").isString()) {
                const auto now = wire::parseDate(body.value(u"now").toString());
                if (!now)
                    return HttpReply::error(400, QStringLiteral("Bad request"),
                                            QStringLiteral("\"now\" is not a time."));
                m_clock->setNow(*now);
            } else if (body.value(u"advanceSeconds").isDouble()) {
                const double seconds = body.value(u"advanceSeconds").toDouble();
                // Keeps the conversion to qint64 in range. The bound is 3,153,600,000 seconds in
                // either direction, as negative numbers pass too, and a fraction is cut: 1.9
                // advances by 1.
                if (std::abs(seconds) > 100.0 * 365 * 86400)
                    return HttpReply::error(400, QStringLiteral("Bad request"),
                                            QStringLiteral("Move the clock by less than a century."));
                m_clock->advance(qint64(seconds));
            } else {
                return HttpReply::error(400, QStringLiteral("Bad request"),
                                        QStringLiteral("Send {\"now\": <time>} or {\"advanceSeconds\": n}."));
            }
        } else if (request.method != "GET") {
            return HttpReply::error(405, QStringLiteral("Method not allowed"),
                                    QStringLiteral("Use GET or POST."));
        }
        // GET comes straight here and POST after its change, so both answer with the time now in
        // force, in the city's zone.
        return HttpReply::json(QJsonDocument(
            QJsonObject{{QStringLiteral("now"), wire::dateText(m_clock->now(), m_city->zone())}}));
    }
    return HttpReply::error(404, QStringLiteral("Not found"),
                            QStringLiteral("No control at ") + request.path);
}

} // namespace sample

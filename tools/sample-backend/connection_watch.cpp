#include "connection_watch.h"

#include <QTcpSocket>
#include <sys/socket.h>

namespace sample {

namespace {

// After a refusal the client may still be sending; what it sends is read and dropped, so that it
// reads the refusal rather than a reset, for this long and this much at most.
constexpr int kDrainMs = 2000;
constexpr qint64 kDrainBytes = 64 * 1024 * 1024;
// Chunk sizes and their line ends come on top of the body itself.
constexpr qint64 kChunkFraming = 64 * 1024;
// The target shown in a log line, at most.
constexpr qsizetype kShownTarget = 512;

quint64 g_idleOrder = 0;

HttpReply busy()
{
    return HttpReply::error(
        503, QStringLiteral("Service unavailable"),
        QStringLiteral("The server holds too many request bodies at once; try again shortly."));
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

} // namespace

ConnectionWatch::ConnectionWatch(QTcpSocket* socket, QObject* httpServer,
                                 std::shared_ptr<const ConnectionPolicy> policy)
    : QObject(socket)
    , m_socket(socket)
    , m_httpServer(httpServer)
    , m_policy(std::move(policy))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionWatch::timedOut);
    // Connected before the HTTP server takes the socket, so this runs before its reader.
    connect(m_socket, &QTcpSocket::readyRead, this, &ConnectionWatch::readIncoming);
    markIdle();
}

ConnectionWatch::~ConnectionWatch()
{
    releaseHeld();
}

bool ConnectionWatch::hold(qint64 bytes)
{
    if (*m_policy->bodyBytesHeld + bytes > m_policy->maxBodyBytesHeld)
        return false;
    *m_policy->bodyBytesHeld += bytes;
    m_held += bytes;
    return true;
}

void ConnectionWatch::releaseHeld()
{
    *m_policy->bodyBytesHeld -= m_held;
    m_held = 0;
}

ConnectionWatch* ConnectionWatch::of(QTcpSocket* socket)
{
    return socket ? socket->findChild<ConnectionWatch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ConnectionWatch::isIdle() const
{
    return m_phase == Phase::Idle && !m_answering && !m_closing;
}

void ConnectionWatch::markIdle()
{
    m_idleSince = ++g_idleOrder;
    m_timer.start(m_policy->idleTimeoutMs);
}

void ConnectionWatch::readIncoming()
{
    if (m_phase == Phase::Refused) {
        // Requests before the refusal are still the HTTP server's to read.
        if (!m_headsAhead.isEmpty())
            return;
        m_drained += m_socket->skip(m_socket->bytesAvailable());
        if (m_drained > kDrainBytes)
            closeNow();
        return;
    }
    // Only the bytes that just came. The HTTP server's reader, called next, takes all there is
    // unless a request is whole: then it takes that request alone and signals again for the
    // rest, which requestReceived() counts as read here.
    const qint64 available = m_socket->bytesAvailable();
    const QByteArray fresh = m_socket->peek(available).mid(std::min(m_seenInBuffer, available));
    m_seenInBuffer = 0;
    qsizetype at = 0;
    while (at < fresh.size() && m_phase != Phase::Refused) {
        if (m_phase == Phase::Idle) {
            // Blank lines before a request line are allowed, and are no request yet.
            while (at < fresh.size() && (fresh[at] == '\r' || fresh[at] == '\n'))
                ++at;
            if (at == fresh.size())
                break;
            m_phase = Phase::Head;
            m_head.clear();
            m_shown.clear();
            // The HTTP server lets go of the last request's body when the next one starts.
            releaseHeld();
            // From its first byte a request has the idle time to arrive whole.
            if (!m_answering)
                m_timer.start(m_policy->idleTimeoutMs);
        }
        if (m_phase == Phase::Head) {
            const qsizetype before = m_head.size();
            // Never more than the limit (and a little to see its end) is kept.
            const qsizetype take =
                std::min<qsizetype>(fresh.size() - at, m_policy->maxHeadBytes + 4 - before);
            m_head.append(fresh.constData() + at, take);
            const auto end = RequestHead::endIn(m_head, before - 2);
            if (!end || *end > m_policy->maxHeadBytes) {
                if (m_head.size() > m_policy->maxHeadBytes)
                    refuse(HttpReply::error(
                               431, QStringLiteral("Request header fields too large"),
                               QStringLiteral("The request line and headers may take %1 bytes at most.")
                                   .arg(m_policy->maxHeadBytes)),
                           QStringLiteral("head over the limit"));
                at = fresh.size();
                break;
            }
            at += *end - before;
            m_head.truncate(*end);
            headReceived();
            continue;
        }
        if (m_phase == Phase::Body) {
            const qint64 count = fresh.size() - at;
            if (m_bodyLeft >= 0) {
                const qint64 taken = std::min(count, m_bodyLeft);
                m_bodyLeft -= taken;
                at += taken;
                if (m_bodyLeft == 0) {
                    m_headsAhead.append(m_bodyCloses);
                    requestComplete();
                }
            } else {
                // A chunked body ends where the HTTP server's reader finds its end.
                m_bodySeen += count;
                at = fresh.size();
                if (m_bodySeen > m_policy->maxBodyBytes + kChunkFraming)
                    refuse(HttpReply::error(413, QStringLiteral("Payload too large"),
                                            QStringLiteral("A request body may take %1 bytes at most.")
                                                .arg(m_policy->maxBodyBytes)),
                           QStringLiteral("chunked body over the limit"));
                else if (!hold(count))
                    refuse(busy(), QStringLiteral("too many bodies held"));
            }
        }
    }
}

void ConnectionWatch::headReceived()
{
    const auto head = RequestHead::parse(m_head);
    if (!head) {
        refuse(HttpReply::error(400, QStringLiteral("Bad request"),
                                QStringLiteral("The request line or a header field is malformed.")),
               QStringLiteral("malformed head"));
        return;
    }
    m_shown = QString::fromLatin1(head->method) + u' ' + QString::fromUtf8(head->target.left(kShownTarget)) +
              (head->target.size() > kShownTarget ? QStringLiteral("...") : QString());
    const auto length = head->contentLength();
    const bool chunked = head->isChunked();
    if (head->header("Transfer-Encoding") && !chunked) {
        refuse(HttpReply::error(501, QStringLiteral("Not implemented"),
                                QStringLiteral("Only the chunked transfer coding is understood.")),
               QStringLiteral("unknown transfer coding"));
        return;
    }
    if ((chunked && length) || length == -1) {
        refuse(
            HttpReply::error(400, QStringLiteral("Bad request"),
                             QStringLiteral("Give one valid Content-Length, or a chunked body without one.")),
            QStringLiteral("ambiguous body length"));
        return;
    }
    if (chunked || length.value_or(0) > 0) {
        if (auto refused = m_policy->screen(head->toApiRequest())) {
            refuse(*refused, QStringLiteral("before its body"));
            return;
        }
        if (length && *length > m_policy->maxBodyBytes) {
            refuse(
                HttpReply::error(
                    413, QStringLiteral("Payload too large"),
                    QStringLiteral("A request body may take %1 bytes at most.").arg(m_policy->maxBodyBytes)),
                QStringLiteral("body over the limit"));
            return;
        }
        if (!chunked && !hold(*length)) {
            refuse(busy(), QStringLiteral("too many bodies held"));
            return;
        }
        m_bodyCloses = head->closesConnection();
        m_phase = Phase::Body;
        m_bodyLeft = chunked ? -1 : *length;
        m_bodySeen = 0;
        return;
    }
    m_headsAhead.append(head->closesConnection());
    requestComplete();
}

void ConnectionWatch::requestComplete()
{
    // The HTTP server's reader now hands the request over, and requestReceived() follows.
    m_phase = Phase::Idle;
    m_head.clear();
}

std::optional<quint64> ConnectionWatch::requestReceived()
{
    bool ahead = !m_headsAhead.isEmpty();
    bool closes = ahead && m_headsAhead.takeFirst();
    m_seenInBuffer = m_socket->bytesAvailable();
    if (!ahead && m_phase == Phase::Body && m_bodyLeft < 0) {
        // A chunked body ended where the HTTP server's reader found its end: what came after it
        // is read again, as the next request.
        ahead = true;
        closes = m_bodyCloses;
        requestComplete();
        m_seenInBuffer = 0;
    }
    if (m_lastRequestReceived || (m_phase == Phase::Refused && !ahead))
        return std::nullopt;
    m_answering = true;
    m_timer.stop();
    const quint64 ticket = m_nextTicket++;
    m_answers.append(Pending{ticket, closes, {}});
    if (closes) {
        m_lastRequestReceived = true;
        cutOffReader();
    } else if (m_phase == Phase::Refused && m_headsAhead.isEmpty()) {
        // The refusal comes next.
        cutOffReader();
    }
    return ticket;
}

void ConnectionWatch::answer(quint64 ticket, std::function<void(bool closes)> write)
{
    for (Pending& pending : m_answers) {
        if (pending.ticket == ticket) {
            pending.write = std::move(write);
            break;
        }
    }
    writeAnswersInTurn();
}

void ConnectionWatch::writeAnswersInTurn()
{
    while (!m_answers.isEmpty() && m_answers.first().write) {
        const Pending pending = m_answers.takeFirst();
        pending.write(pending.closes);
        if (pending.closes || m_socket->state() == QAbstractSocket::UnconnectedState) {
            m_answers.clear();
            m_answering = false;
            if (pending.closes)
                closeIdle();
            return;
        }
    }
    if (!m_answers.isEmpty())
        return;
    m_answering = false;
    if (m_phase == Phase::Refused) {
        if (m_refusal && m_headsAhead.isEmpty())
            sendRefusal();
        return;
    }
    if (m_phase == Phase::Idle)
        markIdle();
    else
        m_timer.start(m_policy->idleTimeoutMs);
}

QByteArray ConnectionWatch::rawAnswer(const HttpReply& reply)
{
    return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
           "\r\nContent-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
           reply.body;
}

void ConnectionWatch::refuse(const HttpReply& reply, const QString& why)
{
    m_phase = Phase::Refused;
    m_closing = true;
    if (m_policy->log)
        m_policy->log(QStringLiteral("[http] ") +
                      (m_shown.isEmpty() ? QStringLiteral("(request head)") : m_shown) +
                      QStringLiteral(" -> ") + QString::number(reply.status) + QStringLiteral(" (refused: ") +
                      why + u')');
    m_refusal = reply;
    // Requests before it, in the same bytes, are answered first, in order.
    if (m_headsAhead.isEmpty())
        cutOffReader();
    if (m_headsAhead.isEmpty() && m_answers.isEmpty())
        sendRefusal();
    else
        m_timer.start(m_policy->idleTimeoutMs);
}

void ConnectionWatch::cutOffReader()
{
    if (m_httpServer)
        QObject::disconnect(m_socket, &QTcpSocket::readyRead, m_httpServer, nullptr);
}

void ConnectionWatch::sendRefusal()
{
    // What the HTTP server's reader took so far is let go.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_drained += m_socket->skip(m_socket->bytesAvailable());
    m_socket->write(rawAnswer(*m_refusal));
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket->bytesToWrite() == 0)
            stopSending();
    });
    m_socket->flush();
    if (m_socket->bytesToWrite() == 0)
        stopSending();
    m_timer.start(std::min(kDrainMs, m_policy->idleTimeoutMs));
}

void ConnectionWatch::stopSending()
{
    // The answer is out: the client sees the end of it and closes, without a reset losing it.
    if (m_sendingStopped)
        return;
    m_sendingStopped = true;
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}

void ConnectionWatch::timedOut()
{
    if (m_closing) {
        closeNow();
        return;
    }
    switch (m_phase) {
    case Phase::Refused:
        return;
    case Phase::Head:
    case Phase::Body:
        refuse(HttpReply::error(408, QStringLiteral("Request timeout"),
                                QStringLiteral("The request did not arrive whole in time.")),
               QStringLiteral("too slow"));
        return;
    case Phase::Idle:
        if (!m_answering)
            closeIdle();
        return;
    }
}

void ConnectionWatch::closeIdle()
{
    m_closing = true;
    // Closes once what is written has gone out; a client that reads none of it is cut off.
    m_timer.start(std::min(kDrainMs, m_policy->idleTimeoutMs));
    m_socket->disconnectFromHost();
}

void ConnectionWatch::closeNow()
{
    m_closing = true;
    m_timer.stop();
    m_socket->abort();
    // The HTTP server deletes its sockets when they disconnect, unless its reader gave up on one
    // (it then drops every connection of the socket); either way it goes.
    m_socket->deleteLater();
}

} // namespace sample

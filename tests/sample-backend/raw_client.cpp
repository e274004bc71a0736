/*
 * Drives one socket through the event loop of the calling thread. A readyRead handler appends
 * whatever arrives to a buffer, and readAnswer() parses that buffer again after each round of
 * events until a whole answer is in, then cuts it off the front. The timed calls all go through
 * waitFor(), so events of other objects in the thread are handled during a wait.
 */
#include "raw_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

QByteArray RawClient::Answer::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RawClient::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the loop below at the deadline should nothing else happen.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0, and the last events still count.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        wake.start(std::max<qint64>(1, deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // processEvents() leaves deferred deletions alone outside a running loop, so objects given
        // to deleteLater() would otherwise stay until the wait is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void RawClient::open(quint16 port)
{
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket,
                     [this] { m_received += m_socket.readAll(); });
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

bool RawClient::connectTo(quint16 port, int timeoutMs)
{
    open(port);
    return waitFor([this] { return isConnected(); }, timeoutMs);
}

std::optional<RawClient::Answer> RawClient::parse(qsizetype* consumed) const
{
    const qsizetype end = m_received.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = m_received.left(end).split('\n');
    Answer answer;
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() < 2)
        return std::nullopt;
    answer.status = statusLine[1].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Without the header this is 0 and the answer ends at the blank line. With a head of 34 bytes
    // and a length of 2, the body starts at 38 and 40 bytes are consumed.
    const qint64 length = answer.header("Content-Length").toLongLong();
    if (m_received.size() - (end + 4) < length)
        return std::nullopt;
    answer.body = m_received.mid(end + 4, length);
    *consumed = end + 4 + length;
    return answer;
}

RawClient::Answer RawClient::readAnswer(int timeoutMs)
{
    std::optional<Answer> answer;
    qsizetype consumed = 0;
    waitFor(
        [&] {
            answer = parse(&consumed);
            return answer.has_value() || isClosed();
        },
        timeoutMs);
    if (!answer)
        answer = parse(&consumed);
    // Nothing is removed when no answer was parsed, so a partial one stays for the next call.
    m_received.remove(0, consumed);
    return answer.value_or(Answer{});
}

bool RawClient::waitClosed(int timeoutMs)
{
    return waitFor([this] { return isClosed(); }, timeoutMs);
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <deque>
#include <memory>
#include <utility>

class QTcpSocket;

namespace testsupport {

// Bytes that compress only about six-fold, well below a bomb's ratio: a random run of two letters.
inline QByteArray twoLetterNoise(qsizetype size)
{
    QByteArray out;
    out.reserve(size);
    quint32 x = 2463534242u;
    while (out.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += (x & 1) ? 'a' : 'b';
    }
    return out;
}

// An HTTP/1.1 server on 127.0.0.1 for tests. It answers each path with a scripted answer (a status,
// headers and body, dropping the connection, or never answering), keeps connections alive, and
// records every request with its header names and values exactly as they arrived.
class LoopbackServer {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Answer {
        enum class Kind { Respond, Drop, CutOff, Stall };
        Kind kind = Kind::Respond;
        int status = 200;
        Headers headers;
        QByteArray body;

        static Answer respond(int status, QByteArray body = {}, Headers headers = {});
        static Answer json(int status, QByteArray body);
        // Closes the connection once the request is read, without a byte of answer. Qt's client
        // silently sends the request again (up to twice more) when that happens, so each send may
        // arrive up to three times.
        static Answer drop();
        // Sends the head of a 200 answer and half its body, then closes: a lost connection that the
        // client cannot resend, so each send arrives exactly once.
        static Answer cutOff();
        // Reads the request and never answers.
        static Answer stall();
    };

    struct Request {
        QByteArray method;
        QString path;     // without the query
        QByteArray query; // the raw text after "?", as sent
        Headers headers;  // in arrival order, names as sent
        QByteArray body;

        // The first header of that name (case-insensitive), or an empty array.
        QByteArray header(const QByteArray& name) const;
        QList<QByteArray> headerNames() const;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by pathAndQuery.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // The answer for every request to a path (with any method, or one method).
    void setAnswer(const QString& path, Answer answer);
    void setAnswer(const QByteArray& method, const QString& path, Answer answer);
    // Answers consumed one per request, in order, before the fixed answer of the path applies.
    void enqueue(const QString& path, Answer answer);
    void enqueue(const QByteArray& method, const QString& path, Answer answer);
    // Used when nothing else matches; 404 with an empty body unless set.
    void setDefaultAnswer(Answer answer);

    const QList<Request>& requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }
    // Turns the event loop until count requests have arrived or the timeout passes.
    // The timeout only bounds how long a failure takes to show: a busy machine's requests come late.
    bool waitForRequests(qsizetype count, int timeoutMs = 60000) const;

private:
    struct Connection;
    void accept();
    void readFrom(const std::shared_ptr<Connection>& connection);
    Answer answerFor(const QByteArray& method, const QString& path);

    QTcpServer m_server;
    QList<Request> m_requests;
    QHash<QString, Answer> m_fixed;
    QHash<QString, std::deque<Answer>> m_queued;
    Answer m_default = Answer::respond(404);
    int m_connections = 0;
    QList<std::shared_ptr<Connection>> m_open;
};

} // namespace testsupport

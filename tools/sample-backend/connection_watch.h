#pragma once

#include "connection_policy.h"
#include "request_head.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace sample {

// Watches one connection beside the HTTP server's own reader, which sees each request only once
// its body is complete: it reads every head as it arrives (it is called first on new bytes), so it
// can refuse a body over the limit or a request without credentials before the body is buffered;
// it closes connections that stay idle, or take too long to send a request, and those whose
// client asked for it. It lives as the socket's child.
class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    // `httpServer` is the receiver of the socket's data in the HTTP server, cut off from a refused
    // request.
    ConnectionWatch(QTcpSocket* socket, QObject* httpServer, std::shared_ptr<const ConnectionPolicy> policy);
    ~ConnectionWatch() override;

    static ConnectionWatch* of(QTcpSocket* socket);

    // The HTTP server has the whole request and is answering it: no time limit while it does.
    // Nothing when the request is not to be answered: it follows one that ends the connection,
    // or a refusal.
    std::optional<quint64> requestReceived();
    // The answer to that request; answers go out in the order of their requests, each with the
    // Connection header its own request asked for, and the connection ends after the one whose
    // client asked (or after a refusal that follows them).
    void answer(quint64 ticket, std::function<void(bool closes)> write);

    // Nothing of a request has come, none is being answered: closing it loses nothing.
    bool isIdle() const;
    // Orders idle connections: the smaller, the longer idle.
    quint64 idleSince() const { return m_idleSince; }
    // Closes the connection once what is written has gone out.
    void closeIdle();
    bool isClosing() const { return m_closing; }

    // An answer written straight to the socket, ending the connection.
    static QByteArray rawAnswer(const HttpReply& reply);

private:
    enum class Phase { Idle, Head, Body, Refused };

    struct Pending {
        quint64 ticket = 0;
        bool closes = false;
        std::function<void(bool closes)> write;
    };

    void readIncoming();
    void headReceived();
    void requestComplete();
    void refuse(const HttpReply& reply, const QString& why);
    // The HTTP server's reader sees nothing more of this connection.
    void cutOffReader();
    void writeAnswersInTurn();
    void sendRefusal();
    void stopSending();
    void timedOut();
    void closeNow();
    void markIdle();
    // Counts body bytes against what all connections may hold; false when they do not fit.
    bool hold(qint64 bytes);
    void releaseHeld();

    QTcpSocket* m_socket;
    QPointer<QObject> m_httpServer;
    std::shared_ptr<const ConnectionPolicy> m_policy;
    QTimer m_timer;
    Phase m_phase = Phase::Idle;
    bool m_answering = false;
    bool m_closing = false;
    bool m_sendingStopped = false;
    QByteArray m_head;
    QString m_shown;       // method and target of the request being received, for the log
    qint64 m_bodyLeft = 0; // with a Content-Length; -1 for a chunked body
    qint64 m_bodySeen = 0;
    qint64 m_drained = 0;
    qint64 m_held = 0;
    // Bytes at the front of the socket's buffer already read here, left there by the HTTP server,
    // which hands over one request at a time.
    qint64 m_seenInBuffer = 0;
    // Whether each request whose head is read, and which the HTTP server has not handed over yet,
    // asked to end the connection.
    QList<bool> m_headsAhead;
    bool m_bodyCloses = false; // of the request whose body is coming
    // Requests handed over, in order, with their answers once they are made.
    QList<Pending> m_answers;
    quint64 m_nextTicket = 1;
    bool m_lastRequestReceived = false; // one that ends the connection, or none may follow
    std::optional<HttpReply> m_refusal; // to send once the requests before it are answered
    quint64 m_idleSince = 0;
};

} // namespace sample

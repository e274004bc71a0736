#pragma once

#include "connection_policy.h"
#include "request_head.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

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
    void requestReceived();
    // Whether the answer is the connection's last (the client asked, or spoke HTTP/1.0).
    bool closesAfterAnswer() const { return m_closeAfterAnswer; }
    // The answer has been written: closes the connection when asked, else it may idle again.
    void answered();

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

    void readIncoming();
    void headReceived();
    void requestComplete();
    void refuse(const HttpReply& reply, const QString& why);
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
    bool m_requestCloses = false;
    bool m_closeAfterAnswer = false;
    quint64 m_idleSince = 0;
};

} // namespace sample

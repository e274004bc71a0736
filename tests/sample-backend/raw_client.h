#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTcpSocket>
#include <functional>

// One loopback connection that sends bytes exactly as given and reads one HTTP answer, for what a
// well-behaved client never sends: oversized or half-sent requests, forged headers, idle sockets.
// Every wait runs the event loop (the server may live in this thread) and ends at a deadline.
class RawClient {
public:
    struct Answer {
        int status = 0; // 0: none came
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(QByteArrayView name) const;
    };

    // Starts connecting to 127.0.0.1:port.
    void open(quint16 port);
    // Connects to 127.0.0.1:port; false when no connection came up before the deadline.
    bool connectTo(quint16 port, int timeoutMs = 5000);
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray& bytes) { m_socket.write(bytes); }
    // Reads until one whole answer is in (a body of its Content-Length) or the deadline passes;
    // the next call reads the next answer.
    Answer readAnswer(int timeoutMs = 5000);
    // Waits until the server has closed the connection.
    bool waitClosed(int timeoutMs = 5000);
    bool isClosed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // Bytes still queued on this side.
    qint64 unsent() const { return m_socket.bytesToWrite(); }

    // Runs the event loop until `done` holds or the deadline passes; whether it holds.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs);

    QTcpSocket& socket() { return m_socket; }

private:
    // The first answer received, and how many bytes it took.
    std::optional<Answer> parse(qsizetype* consumed) const;

    QTcpSocket m_socket;
    QByteArray m_received;
};

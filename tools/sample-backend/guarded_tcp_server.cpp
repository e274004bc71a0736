#include "guarded_tcp_server.h"

#include "connection_watch.h"

#include <QTcpSocket>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

namespace sample {

GuardedTcpServer::GuardedTcpServer(std::shared_ptr<const ConnectionPolicy> policy, int maxConnections,
                                   QObject* httpServer, QObject* parent)
    : QTcpServer(parent)
    , m_policy(std::move(policy))
    , m_maxConnections(std::max(1, maxConnections))
    , m_httpServer(httpServer)
{
    // Room for a burst of connections the event loop has not taken yet (Qt's default is 50).
    setListenBacklogSize(512);
    // Should accepting fail anyway (descriptors taken elsewhere), try again shortly rather than
    // at once, over and over, or never.
    connect(this, &QTcpServer::acceptError, this, [this] {
        pauseAccepting();
        QTimer::singleShot(100, this, [this] { resumeAccepting(); });
    });
}

int GuardedTcpServer::connectionsAllowedByLimit()
{
    // Standard streams, the event loop, the listener and the data files need some; 64 is ample.
    constexpr rlim_t kReserve = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 4096;
    return int(std::clamp<rlim_t>(limit.rlim_cur > kReserve ? limit.rlim_cur - kReserve : 0, 8, 4096));
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    // Connections being closed count until they are: they still hold their descriptors.
    m_watches.removeIf([](const QPointer<ConnectionWatch>& watch) { return !watch; });
    if (m_watches.size() >= m_maxConnections) {
        ConnectionWatch* longestIdle = nullptr;
        for (const QPointer<ConnectionWatch>& watch : std::as_const(m_watches))
            if (watch->isIdle() && (!longestIdle || watch->idleSince() < longestIdle->idleSince()))
                longestIdle = watch;
        if (longestIdle) {
            longestIdle->closeIdle();
            m_watches.removeOne(longestIdle);
        } else {
            if (m_policy->log)
                m_policy->log(
                    QStringLiteral("[http] new connection -> 503 (refused: %1 connections open, none idle)")
                        .arg(m_watches.size()));
            socket->write(ConnectionWatch::rawAnswer(
                HttpReply::error(503, QStringLiteral("Service unavailable"),
                                 QStringLiteral("Too many connections are open; try again shortly."))));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            return;
        }
    }
    m_watches.append(new ConnectionWatch(socket, m_httpServer, m_policy));
    addPendingConnection(socket);
}

} // namespace sample

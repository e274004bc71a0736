#pragma once

#include "connection_policy.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <memory>

namespace sample {

class ConnectionWatch;

// The listening socket of the sample backend: every connection it accepts gets a ConnectionWatch,
// and it keeps the number of open connections below what the process may open, so that it never
// runs out of descriptors (where accepting fails over and over). At that number a new connection
// takes the place of the one idle the longest; with none idle it is refused with 503 at once.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    // `httpServer` is the HTTP server bound to this listener.
    GuardedTcpServer(std::shared_ptr<const ConnectionPolicy> policy, int maxConnections, QObject* httpServer,
                     QObject* parent = nullptr);

    // What the process's open-file limit leaves for connections, with room for everything else.
    static int connectionsAllowedByLimit();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::shared_ptr<const ConnectionPolicy> m_policy;
    int m_maxConnections;
    QPointer<QObject> m_httpServer;
    QList<QPointer<ConnectionWatch>> m_watches;
};

} // namespace sample

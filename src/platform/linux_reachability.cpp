/*
 * Keeps a table of watches and tells them when the network path differs from the last one read.
 * The first watch opens the netlink socket and the last cancellation closes it. A message wakes
 * drainSocket(), which posts one refresh() through scheduleRefresh(); refresh() reads the path and
 * calls the started watches. A new watch starts in deliverFirstPath(), on a later turn of the main
 * loop.
 */
#include "platform/linux_reachability.h"

#include "platform/console.h"
#include "rx/scheduler.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

LinuxReachability::LinuxReachability(NetworkPathReader reader)
    : m_reader(std::move(reader))
{
}

LinuxReachability::~LinuxReachability()
{
    *m_alive = false;
    closeSocket();
}

rx::Cancellable LinuxReachability::monitor(PathHandler handler)
{
    const std::uint64_t id = m_nextId++;
    m_watches.emplace(id, Watch{std::move(handler)});
    if (m_watches.size() == 1)
        openSocket();
    std::weak_ptr<bool> alive = m_alive;
    rx::Scheduler::main().post([this, id, alive] {
        if (!alive.expired())
            deliverFirstPath(id);
    });
    return rx::Cancellable([this, id, alive] {
        // A repeated cancel erases nothing and stops here.
        if (alive.expired() || m_watches.erase(id) == 0)
            return;
        if (m_watches.empty()) {
            closeSocket();
            // With the socket closed no change is noticed, so the remembered path could go stale.
            m_last.reset();
        }
    });
}

void LinuxReachability::deliverFirstPath(std::uint64_t id)
{
    if (!m_watches.contains(id))
        return;
    // Reading again here reports any change the earlier watches have not heard of yet.
    refresh();
    // Looked up again because a handler called by refresh() may have cancelled this watch.
    const auto it = m_watches.find(id);
    if (it == m_watches.end() || it->second.started || !m_last)
        return;
    it->second.started = true;
    const PathHandler handler = it->second.handler;
    handler(*m_last);
}

void LinuxReachability::refresh()
{
    // Cleared first, so an already posted refresh finds nothing to do, while a change announced
    // during the handlers can post a new one.
    m_refreshPending = false;
    const NetworkPath path = m_reader.read();
    // A path that changed and changed back between two reads is not reported.
    if (m_last == path)
        return;
    m_last = path;
    // Handlers may add or cancel watches, so the loop goes by ids and looks each one up again.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, watch] : m_watches) {
        if (watch.started)
            ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        const auto it = m_watches.find(id);
        if (it == m_watches.end())
            continue;
        // The copy keeps the callable alive if it cancels its own watch.
        const PathHandler handler = it->second.handler;
        handler(path);
    }
}

void LinuxReachability::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    std::weak_ptr<bool> alive = m_alive;
    rx::Scheduler::main().post([this, alive] {
        if (!alive.expired() && m_refreshPending)
            refresh();
    });
}

void LinuxReachability::openSocket()
{
    // Non-blocking, so that drainSocket() can read until the queue is empty without stalling the
    // main loop.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        Console::print("LinuxReachability: no routing socket:", std::strerror(errno));
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups =
        RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        Console::print("LinuxReachability: cannot follow routing changes:", std::strerror(errno));
        ::close(fd);
        return;
    }
    m_socket = fd;
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
    // The notifier is also the connection's context, so the connection ends when closeSocket()
    // destroys it.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { drainSocket(); });
}

void LinuxReachability::closeSocket()
{
    // The notifier goes before the descriptor, whose number the system may reuse once it is
    // closed.
    m_notifier.reset();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    m_refreshPending = false;
}

void LinuxReachability::drainSocket()
{
    // The messages only say that something changed; the path is read again as a whole.
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (n > 0)
            continue;
        // ENOBUFS: announcements were lost, which is one more reason to read again.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // Posted, not called directly: a handler that cancels the last watch destroys the notifier,
    // whose signal is still being delivered here.
    scheduleRefresh();
}

} // namespace platform

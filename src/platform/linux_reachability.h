#pragma once

#include "platform/network_path_reader.h"
#include "platform/reachability.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace platform {

// The app's network-path monitor on Linux: it reads the path with a NetworkPathReader and reads it
// again whenever the kernel announces a change of links, addresses or routes on a routing netlink
// socket. Changes that arrive together are read once, on the next turn of the main loop. Without the
// socket (a sandbox may forbid it) watches still get the first path, and no changes.
class LinuxReachability final : public Reachability {
public:
    explicit LinuxReachability(NetworkPathReader reader = NetworkPathReader());
    ~LinuxReachability() override;
    LinuxReachability(const LinuxReachability&) = delete;
    LinuxReachability& operator=(const LinuxReachability&) = delete;

    [[nodiscard]] rx::Cancellable monitor(PathHandler handler) override;

    // True while the kernel's change announcements are being followed.
    bool isFollowingChanges() const { return m_socket >= 0; }

private:
    struct Watch {
        PathHandler handler;
        bool started = false;
    };

    void openSocket();
    void closeSocket();
    void drainSocket();
    void scheduleRefresh();
    void refresh();
    void deliverFirstPath(std::uint64_t id);

    NetworkPathReader m_reader;
    std::map<std::uint64_t, Watch> m_watches;
    std::uint64_t m_nextId = 0;
    std::optional<NetworkPath> m_last;
    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_refreshPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform

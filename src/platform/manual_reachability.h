#pragma once

#include "platform/reachability.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace platform {

// Test double: the test sets the path. A watch gets the path set so far on a later turn of the main
// loop (nothing while none is set); setPath() reports to every watch at once, equal paths
// included, and a watch that got a path from it gets no separate first path.
class ManualReachability final : public Reachability {
public:
    ManualReachability();
    ~ManualReachability() override;

    [[nodiscard]] rx::Cancellable monitor(PathHandler handler) override;

    void setPath(const NetworkPath& path);
    std::optional<NetworkPath> path() const { return m_path; }
    std::size_t activeWatches() const { return m_watches.size(); }

private:
    std::optional<NetworkPath> m_path;
    struct Watch {
        PathHandler handler;
        bool started = false;
    };
    std::map<std::uint64_t, Watch> m_watches;
    std::uint64_t m_nextId = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform

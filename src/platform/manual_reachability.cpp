/*
 * Hands out a path set by hand, through a post for each new watch and directly from setPath(),
 * with `started` keeping the post from repeating what setPath() delivered.
 */
#include "platform/manual_reachability.h"

#include "rx/scheduler.h"

#include <vector>

namespace platform {

ManualReachability::ManualReachability() = default;

ManualReachability::~ManualReachability()
{
    *m_alive = false;
}

rx::Cancellable ManualReachability::monitor(PathHandler handler)
{
    const std::uint64_t id = m_nextId++;
    m_watches.emplace(id, Watch{std::move(handler)});
    std::weak_ptr<bool> alive = m_alive;
    rx::Scheduler::main().post([this, id, alive] {
        // With no path by now the post does nothing, and the watch first hears from setPath().
        if (alive.expired() || !m_path)
            return;
        const auto it = m_watches.find(id);
        if (it == m_watches.end() || it->second.started)
            return;
        it->second.started = true;
        const PathHandler handler = it->second.handler;
        handler(*m_path);
    });
    return rx::Cancellable([this, id, alive] {
        if (!alive.expired())
            m_watches.erase(id);
    });
}

void ManualReachability::setPath(const NetworkPath& path)
{
    m_path = path;
    // A handler may cancel watches while it runs; go by a snapshot of the ids.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : m_watches)
        ids.push_back(entry.first);
    // A watch added by a handler is not in the snapshot; its own post brings it the path.
    for (std::uint64_t id : ids) {
        const auto it = m_watches.find(id);
        if (it == m_watches.end())
            continue;
        it->second.started = true;
        // The copy outlives the entry if the handler cancels its own watch.
        const PathHandler handler = it->second.handler;
        handler(path);
    }
}

} // namespace platform

#include "rx/virtual_scheduler.h"

#include <utility>

namespace rx {

VirtualScheduler::~VirtualScheduler()
{
    *m_alive = false;
}

void VirtualScheduler::post(std::function<void()> work)
{
    m_posted.push_back(std::move(work));
}

Cancellable VirtualScheduler::postAfter(Duration delay, std::function<void()> work)
{
    if (delay < Duration::zero())
        delay = Duration::zero();
    const Key key{m_now + delay, m_nextSeq++};
    m_timers.emplace(key, std::move(work));
    std::weak_ptr<bool> alive = m_alive;
    return Cancellable([this, key, alive] {
        if (auto a = alive.lock(); a && *a)
            m_timers.erase(key);
    });
}

std::size_t VirtualScheduler::runOneTurn()
{
    std::size_t count = m_posted.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto work = std::move(m_posted.front());
        m_posted.pop_front();
        work();
    }
    return count;
}

std::size_t VirtualScheduler::runUntilIdle()
{
    std::size_t total = 0;
    while (!m_posted.empty())
        total += runOneTurn();
    return total;
}

void VirtualScheduler::advance(Duration by)
{
    const Duration target = m_now + (by < Duration::zero() ? Duration::zero() : by);
    runUntilIdle();
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        auto node = m_timers.extract(m_timers.begin());
        m_now = node.key().first;
        node.mapped()();
        runUntilIdle();
    }
    m_now = target;
}

} // namespace rx

/*
 * Posted work waits in a first-in, first-out queue, and timers wait in a map sorted by due time
 * and then by sequence number. The clock moves only in advance(), which alternates between firing
 * the timers of one due time and draining the queue. Timer handles watch m_alive, so cancelling
 * one after the scheduler is gone does nothing.
 */
#include "rx/virtual_scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace rx {

namespace {
// What the event loop's timers accept: a negative delay is none, a longer one waits the longest.
Scheduler::Duration clampedDelay(Scheduler::Duration delay)
{
    return std::clamp(delay, Scheduler::Duration::zero(),
                      Scheduler::Duration(std::numeric_limits<int>::max()));
}

Scheduler::Duration saturatingAdd(Scheduler::Duration time, Scheduler::Duration by)
{
    // Compares with the room left, so a sum that would overflow is never computed: with time 5
    // below the maximum and by at 10, 10 > 5 gives the maximum.
    return by > Scheduler::Duration::max() - time ? Scheduler::Duration::max() : time + by;
}
} // namespace

VirtualScheduler::~VirtualScheduler()
{
    *m_alive = false;
}

void VirtualScheduler::post(std::function<void()> work)
{
    m_posted.push_back(std::move(work));
}

Cancellable VirtualScheduler::scheduleAfter(Duration delay, std::function<void()> work)
{
    const Key key{saturatingAdd(m_now, clampedDelay(delay)), m_nextSeq++};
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
        // Moved out and popped before it runs, since the work may post more and so change the
        // queue.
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
    const Duration target = saturatingAdd(m_now, std::max(by, Duration::zero()));
    runUntilIdle();
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        // The timers already due at this time, not those they schedule for it.
        const Duration due = m_timers.begin()->first.first;
        // A zero-delay timer set by a firing one gets a number of at least lastSeq, so it waits
        // until the posted work has been drained.
        const std::uint64_t lastSeq = m_nextSeq;
        m_now = due;
        while (!m_timers.empty() && m_timers.begin()->first.first == due &&
               m_timers.begin()->first.second < lastSeq) {
            // Leaves the map before it runs, so work that cancels its own timer does not destroy
            // the function being executed.
            auto node = m_timers.extract(m_timers.begin());
            node.mapped()();
        }
        runUntilIdle();
    }
    m_now = target;
}

} // namespace rx

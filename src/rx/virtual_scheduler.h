#pragma once

#include "rx/scheduler.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace rx {

// A scheduler on virtual time for tests: nothing runs until the test turns the loop or moves the clock.
class VirtualScheduler final : public Scheduler {
public:
    VirtualScheduler() = default;
    ~VirtualScheduler() override;

    void post(std::function<void()> work) override;
    Duration now() const override { return m_now; }

    // Runs the work that was posted before this call, and nothing posted while it runs.
    // Returns how many pieces of work ran.
    std::size_t runOneTurn();
    // Runs posted work, turn after turn, until none is left. Time does not move and timers do not fire.
    std::size_t runUntilIdle();
    // Moves the clock forward, firing due timers in order of due time (ties in order of scheduling);
    // the clock reads the due time while they run. As on the real loop, every timer due at one time
    // fires before the work they post, which is drained before the next due time. The clock stops at
    // its largest value.
    void advance(Duration by);
    void advance(std::int64_t ms) { advance(Duration(ms)); }

    std::size_t pendingPosts() const { return m_posted.size(); }
    std::size_t pendingTimers() const { return m_timers.size(); }

private:
    Cancellable scheduleAfter(Duration delay, std::function<void()> work) override;

    using Key = std::pair<Duration, std::uint64_t>;
    Duration m_now{0};
    std::uint64_t m_nextSeq = 0;
    std::deque<std::function<void()>> m_posted;
    std::map<Key, std::function<void()>> m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace rx

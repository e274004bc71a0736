#pragma once

#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <functional>
#include <memory>

namespace guidance {

// A timer that fires every interval on the main loop until stopped or destroyed.
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;
    ~RepeatingTimer() { stop(); }

    void start(rx::Scheduler::Duration interval, std::function<void()> tick);
    void stop();
    bool isActive() const { return m_state != nullptr; }

private:
    struct State {
        rx::Scheduler::Duration interval;
        std::function<void()> tick;
        rx::Cancellable next;
    };
    static void schedule(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

} // namespace guidance

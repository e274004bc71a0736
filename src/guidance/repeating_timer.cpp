#include "guidance/repeating_timer.h"

namespace guidance {

void RepeatingTimer::start(rx::Scheduler::Duration interval, std::function<void()> tick)
{
    stop();
    m_state = std::make_shared<State>(State{interval, std::move(tick), {}});
    schedule(m_state);
}

void RepeatingTimer::stop()
{
    if (!m_state)
        return;
    auto state = std::move(m_state);
    state->next.cancel();
    state->tick = nullptr;
}

void RepeatingTimer::schedule(const std::shared_ptr<State>& state)
{
    state->next = rx::Scheduler::main().postAfter(state->interval, [weak = std::weak_ptr<State>(state)] {
        const auto s = weak.lock();
        if (!s || !s->tick)
            return;
        // The next tick is booked first, so a tick that stops the timer stops it for good.
        schedule(s);
        auto tick = s->tick;
        tick();
    });
}

} // namespace guidance

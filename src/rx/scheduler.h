#pragma once

#include "rx/cancellable.h"

#include <chrono>
#include <functional>
#include <utility>

namespace rx {

// Where every timer, delay, debounce and "later turn of the loop" of the app runs.
class Scheduler {
public:
    using Duration = std::chrono::milliseconds;

    virtual ~Scheduler() = default;

    // Runs work on a later turn of the loop, never inside this call; first in, first out.
    virtual void post(std::function<void()> work) = 0;
    // Runs work once, delay after now (a delay is taken as 0 ms to 2^31 - 1 ms); cancelling the handle
    // before then drops it. The handle cancels when it goes, so a timer lives as long as its handle.
    [[nodiscard]] Cancellable postAfter(Duration delay, std::function<void()> work)
    {
        return scheduleAfter(delay, std::move(work));
    }
    // Monotonic time since an arbitrary origin.
    virtual Duration now() const = 0;

    // The main run loop. The composition root (or a test) installs it before anything posts.
    static Scheduler& main();
    static void setMain(Scheduler* scheduler);

protected:
    // What postAfter does. postAfter itself is not virtual: g++ does not warn of a discarded result of
    // a virtual call, and a discarded handle cancels its timer at once.
    virtual Cancellable scheduleAfter(Duration delay, std::function<void()> work) = 0;
};

// Installs a scheduler as the main one for a scope and restores the previous one after.
class ScopedMainScheduler {
public:
    explicit ScopedMainScheduler(Scheduler& scheduler);
    ~ScopedMainScheduler();
    ScopedMainScheduler(const ScopedMainScheduler&) = delete;
    ScopedMainScheduler& operator=(const ScopedMainScheduler&) = delete;

private:
    Scheduler* m_previous;
};

} // namespace rx

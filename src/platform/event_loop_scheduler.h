#pragma once

#include "rx/scheduler.h"

#include <QElapsedTimer>

#include <memory>

class QObject;

namespace platform {

// The app's main scheduler over the Qt event loop. Work posted here runs on the thread that created
// the scheduler, on a later turn of its loop, first in first out. Destroying the scheduler drops
// whatever is still pending.
class EventLoopScheduler final : public rx::Scheduler {
public:
    EventLoopScheduler();
    ~EventLoopScheduler() override;
    EventLoopScheduler(const EventLoopScheduler&) = delete;
    EventLoopScheduler& operator=(const EventLoopScheduler&) = delete;

    void post(std::function<void()> work) override;
    Duration now() const override;

private:
    rx::Cancellable scheduleAfter(Duration delay, std::function<void()> work) override;

    std::unique_ptr<QObject> m_context;
    QElapsedTimer m_clock;
};

} // namespace platform

#include "platform/event_loop_scheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform {

EventLoopScheduler::EventLoopScheduler()
    : m_context(std::make_unique<QObject>())
{
    m_clock.start();
}

// Deleting the context discards its queued calls and its timers.
EventLoopScheduler::~EventLoopScheduler() = default;

void EventLoopScheduler::post(std::function<void()> work)
{
    // Queued calls on one receiver are delivered in the order they were posted.
    QMetaObject::invokeMethod(
        m_context.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

rx::Cancellable EventLoopScheduler::scheduleAfter(Duration delay, std::function<void()> work)
{
    auto* timer = new QTimer(m_context.get());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)]() mutable {
        // The timer goes before the work runs, so cancelling from inside the work is harmless.
        auto job = std::move(work);
        timer->deleteLater();
        job();
    });
    timer->start(int(std::clamp<Duration::rep>(delay.count(), 0, std::numeric_limits<int>::max())));
    QPointer<QTimer> guard(timer);
    return rx::Cancellable([guard] {
        if (guard && guard->isActive()) {
            guard->stop();
            guard->deleteLater();
        }
    });
}

rx::Scheduler::Duration EventLoopScheduler::now() const
{
    return Duration(m_clock.elapsed());
}

} // namespace platform

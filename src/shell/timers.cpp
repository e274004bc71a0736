/*
 * Runs a script function once after a delay and keeps the timer's handle in a list until then; the
 * task finds its own entry through a weak pointer and removes it after the call.
 */
#include "shell/timers.h"

#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace shell {

Timers::Timers(QObject* parent)
    : QObject(parent)
{
}

Timers::~Timers() = default;

void Timers::after(QObject* owner, int ms, const QJSValue& fn)
{
    if (!fn.isCallable())
        return;
    auto slot = std::make_shared<rx::Cancellable>();
    m_pending.push_back(slot);
    *slot = rx::Scheduler::main().postAfter(std::chrono::milliseconds(std::max(ms, 0)),
                                            [self = QPointer<Timers>(this), guard = QPointer<QObject>(owner),
                                             fn, weakSlot = std::weak_ptr(slot)] {
                                                // A null owner counts as gone, so fn is not called
                                                // for it.
                                                if (guard)
                                                    QJSValue(fn).call();
                                                // Checked after the call, because the script
                                                // function may itself bring about the end of this
                                                // object.
                                                if (!self)
                                                    return;
                                                if (auto held = weakSlot.lock())
                                                    std::erase(self->m_pending, held);
                                            });
}

} // namespace shell

#pragma once

#include "rx/cancellable.h"

#include <memory>
#include <utility>

namespace rx::detail {

// A pipeline stage that holds its upstream subscription and must learn of cancellation: its pending
// work (posted values, timers, inner subscriptions) stops at once.
class CancellableStage {
public:
    CancellableStage() = default;
    CancellableStage(const CancellableStage&) = delete;
    CancellableStage& operator=(const CancellableStage&) = delete;
    virtual ~CancellableStage() = default;

    // Keeps the upstream subscription; one that arrives after cancellation is cancelled at once.
    void setUpstream(Cancellable upstream)
    {
        if (m_cancelled)
            upstream.cancel();
        else
            m_upstream = std::move(upstream);
    }

    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        onCancel();
        Cancellable upstream = std::move(m_upstream);
        upstream.cancel();
    }

    bool isCancelled() const { return m_cancelled; }

protected:
    virtual void onCancel() {}
    // Marks the stage as ended after its completion went downstream; it then ignores cancellation.
    void markEnded() { m_cancelled = true; }

    Cancellable m_upstream;
    bool m_cancelled = false;
};

// The handle a stage hands downstream. It holds the stage weakly: the upstream owns the stage.
template <class S>
Cancellable cancellableFor(const std::shared_ptr<S>& stage)
{
    return Cancellable([weak = std::weak_ptr<S>(stage)] {
        if (auto s = weak.lock())
            s->cancel();
    });
}

} // namespace rx::detail

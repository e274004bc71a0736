/*
 * Turns the values and completion coming from a publisher into what the next subscriber should
 * get: transformed, filtered, delayed, merged or retried. Values enter through onValue and the end
 * through onCompletion; results go on to m_down, except in SinkStage, which ends the chain with
 * callbacks. The cancellable stages share the base's m_cancelled flag, set by cancellation and by
 * markEnded alike, so one check covers both. Delivery can lead back into the same stage, so state
 * is mostly updated before calling downstream. Stages that call shared_from_this must be owned by
 * a shared_ptr. Nothing here locks, so calls into a stage must not overlap across threads.
 */
#pragma once

#include "rx/cancellable.h"
#include "rx/detail/stage.h"
#include "rx/scheduler.h"
#include "rx/subscriber.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The subscriber types behind the operators of rx::Publisher. Synchronous stages forward straight
// through; stages with pending work (posted values, timers, inner subscriptions) are CancellableStages.
namespace rx::detail {

// Emits exactly one result for each value and keeps no state of its own between values. An
// exception from `f` is not caught here and goes back to whoever sent the value; TryMapStage is
// the variant that turns one into a failure.
template <class T, class U, class E, class F>
class MapStage final : public Subscriber<T, E> {
public:
    MapStage(F f, SubscriberPtr<U, E> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override { m_down->onValue(std::invoke(m_f, value)); }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    F m_f;
    SubscriberPtr<U, E> m_down;
};

// Fails with what `f` throws of the failure type, cancelling upstream so nothing follows the failure.
template <class T, class U, class E, class F>
class TryMapStage final : public Subscriber<T, E>, public CancellableStage {
public:
    TryMapStage(F f, SubscriberPtr<U, E> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (m_cancelled)
            return;
        // The result is held outside the try block so that the delivery below is not covered by
        // the catch: an E thrown by a downstream subscriber must not be taken for a failure of
        // `f`. Exceptions of other types pass through uncaught.
        std::optional<U> mapped;
        try {
            mapped.emplace(std::invoke(m_f, value));
        } catch (const E& error) {
            // Cancelling first sets m_cancelled, so a value that upstream still sends while the
            // failure is being delivered is dropped by the check at the top.
            cancel();
            m_down->onCompletion(Completion<E>::failure(error));
            return;
        }
        m_down->onValue(*mapped);
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        // Ending before forwarding makes a cancel() called from inside the downstream completion a
        // no-op.
        markEnded();
        m_down->onCompletion(c);
    }

private:
    F m_f;
    SubscriberPtr<U, E> m_down;
};

// Emits the running total after each value, never the bare seed. With seed 0 and addition, the
// values 1, 2, 3 give 1, 3, 6; an upstream that sends nothing gives only its completion.
template <class T, class U, class E, class F>
class ScanStage final : public Subscriber<T, E> {
public:
    ScanStage(U seed, F f, SubscriberPtr<U, E> down)
        : m_accumulated(std::move(seed))
        , m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        // The total is stored before delivery, so a value sent from inside the delivery builds on
        // this result. `f` sees the old total as const and has to return the new one.
        m_accumulated = std::invoke(m_f, std::as_const(m_accumulated), value);
        // A copy: a value sent upstream from inside this delivery moves the total on.
        const U current = m_accumulated;
        m_down->onValue(current);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    U m_accumulated;
    F m_f;
    SubscriberPtr<U, E> m_down;
};

// Combines mapping and filtering: `f` returns something that can be tested and dereferenced, such
// as a std::optional, and an empty result is dropped. With an optional, presence alone decides, so
// one holding 0 or false still goes through.
template <class T, class U, class E, class F>
class CompactMapStage final : public Subscriber<T, E> {
public:
    CompactMapStage(F f, SubscriberPtr<U, E> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (auto mapped = std::invoke(m_f, value))
            m_down->onValue(*mapped);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    F m_f;
    SubscriberPtr<U, E> m_down;
};

// Forwards the original value, not a copy, when `f` returns true. A rejected value leaves no
// trace, and the completion passes even if nothing was let through.
template <class T, class E, class F>
class FilterStage final : public Subscriber<T, E> {
public:
    FilterStage(F f, SubscriberPtr<T, E> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (std::invoke(m_f, value))
            m_down->onValue(value);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    F m_f;
    SubscriberPtr<T, E> m_down;
};

// Compares each value with the previous upstream value (not the previous one let through).
template <class T, class E, class F>
class RemoveDuplicatesStage final : public Subscriber<T, E> {
public:
    RemoveDuplicatesStage(F isDuplicate, SubscriberPtr<T, E> down)
        : m_isDuplicate(std::move(isDuplicate))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        // The first value has nothing to be compared with, so it goes through without calling the
        // predicate.
        const bool duplicate = m_previous.has_value() && std::invoke(m_isDuplicate, *m_previous, value);
        // Updated for duplicates too. If the predicate calls numbers at most 1 apart duplicates,
        // then 1, 2, 3 lets only 1 through: 2 is compared with 1, and 3 with 2. Storing before
        // delivery also means that a value sent from inside it is compared with this one.
        m_previous = value;
        if (!duplicate)
            m_down->onValue(value);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    F m_isDuplicate;
    std::optional<T> m_previous;
    SubscriberPtr<T, E> m_down;
};

// Swallows the first `count` values: with 2, the values 5, 6, 7 give only 7, and with 0 all pass.
// The completion is not held back, even when fewer than `count` values arrived.
template <class T, class E>
class DropFirstStage final : public Subscriber<T, E> {
public:
    DropFirstStage(std::size_t count, SubscriberPtr<T, E> down)
        : m_remaining(count)
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (m_remaining > 0) {
            --m_remaining;
            return;
        }
        m_down->onValue(value);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    std::size_t m_remaining;
    SubscriberPtr<T, E> m_down;
};

// Pairs each value with the one before it. Without an initial value, 1, 2 gives (none, 1), (1, 2);
// with initial 0, the first pair is (0, 1).
template <class T, class E>
class WithPreviousStage final : public Subscriber<T, E> {
public:
    using Pair = std::pair<std::optional<T>, T>;
    WithPreviousStage(std::optional<T> initial, SubscriberPtr<Pair, E> down)
        : m_previous(std::move(initial))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        // std::exchange yields the old value while storing the new one, so m_previous is already
        // up to date if the delivery leads to another value. The pair holds its own copies and is
        // not changed by that.
        Pair pair{std::exchange(m_previous, value), value};
        m_down->onValue(pair);
    }
    void onCompletion(const Completion<E>& c) override { m_down->onCompletion(c); }

private:
    std::optional<T> m_previous;
    SubscriberPtr<Pair, E> m_down;
};

// Changes the failure type from E to E2. `f` runs only for a failure; a normal finish has no error
// to convert and is rebuilt as a Completion of the new type.
template <class T, class E, class E2, class F>
class MapErrorStage final : public Subscriber<T, E> {
public:
    MapErrorStage(F f, SubscriberPtr<T, E2> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override { m_down->onValue(value); }
    void onCompletion(const Completion<E>& c) override
    {
        if (c.isFailure())
            m_down->onCompletion(Completion<E2>::failure(std::invoke(m_f, c.error())));
        else
            m_down->onCompletion(Completion<E2>::finished());
    }

private:
    F m_f;
    SubscriberPtr<T, E2> m_down;
};

// Adapts a publisher whose failure type is Never to a subscriber expecting E2. The incoming
// completion is not inspected: finished is what goes downstream.
template <class T, class E2>
class SetFailureTypeStage final : public Subscriber<T, Never> {
public:
    explicit SetFailureTypeStage(SubscriberPtr<T, E2> down)
        : m_down(std::move(down))
    {
    }
    void onValue(const T& value) override { m_down->onValue(value); }
    void onCompletion(const Completion<Never>&) override { m_down->onCompletion(Completion<E2>::finished()); }

private:
    SubscriberPtr<T, E2> m_down;
};

// Ends with a normal finish in either case, which lets the downstream failure type be Never. With
// replacement 0, the values 1, 2 and then a failure give 1, 2, 0 and finished; without a failure
// the replacement is not sent.
template <class T, class E>
class ReplaceErrorStage final : public Subscriber<T, E> {
public:
    ReplaceErrorStage(T replacement, SubscriberPtr<T, Never> down)
        : m_replacement(std::move(replacement))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override { m_down->onValue(value); }
    void onCompletion(const Completion<E>& c) override
    {
        if (c.isFailure())
            m_down->onValue(m_replacement);
        m_down->onCompletion(Completion<Never>::finished());
    }

private:
    T m_replacement;
    SubscriberPtr<T, Never> m_down;
};

// On failure, continues with the publisher the handler makes from the error.
template <class T, class E, class E2, class F>
class CatchStage final : public Subscriber<T, E>, public CancellableStage {
public:
    CatchStage(F handler, SubscriberPtr<T, E2> down)
        : m_handler(std::move(handler))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (!m_cancelled)
            m_down->onValue(value);
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        if (c.isFinished()) {
            markEnded();
            m_down->onCompletion(Completion<E2>::finished());
            return;
        }
        auto replacement = std::invoke(m_handler, c.error());
        // The replacement is subscribed with m_down itself, so its values and completion bypass
        // this stage. A failure of the replacement therefore does not reach the handler again.
        Cancellable next = replacement.subscribe(m_down);
        // Downstream may cancel while subscribe is still running, before there is a handle for
        // cancel() to use. The new subscription is then cancelled here.
        if (m_cancelled)
            next.cancel();
        else
            m_upstream = std::move(next);
    }

private:
    F m_handler;
    SubscriberPtr<T, E2> m_down;
};

// HandleEventsStage tests a handler for being empty before calling it, so only the events of
// interest need a function.
template <class T, class E>
struct EventHandlers {
    std::function<void()> onSubscribe;
    std::function<void(const T&)> onValue;
    std::function<void(const Completion<E>&)> onCompletion;
    // Only when the subscription is cancelled before it completed.
    std::function<void()> onCancel;
};

// Runs the handlers alongside the stream: for a value or a completion the handler goes first, then
// downstream. Values and completions are passed on unchanged.
template <class T, class E>
class HandleEventsStage final : public Subscriber<T, E>, public CancellableStage {
public:
    HandleEventsStage(EventHandlers<T, E> handlers, SubscriberPtr<T, E> down)
        : m_handlers(std::move(handlers))
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (m_cancelled)
            return;
        if (m_handlers.onValue)
            m_handlers.onValue(value);
        m_down->onValue(value);
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        // Done before the handler runs: if the handler or downstream cancels now, cancel() returns
        // early, and onCancel is not reported for a stream that completed.
        markEnded();
        if (m_handlers.onCompletion)
            m_handlers.onCompletion(c);
        m_down->onCompletion(c);
    }

protected:
    void onCancel() override
    {
        if (m_handlers.onCancel)
            m_handlers.onCancel();
    }

private:
    EventHandlers<T, E> m_handlers;
    SubscriberPtr<T, E> m_down;
};

// The end of a chain, calling functions instead of another subscriber. Either function may be
// empty. Once cancelled, also from inside the value callback, it ignores later values and the
// completion.
template <class T, class E>
class SinkStage final : public Subscriber<T, E>, public CancellableStage {
public:
    SinkStage(std::function<void(const T&)> onValue, std::function<void(const Completion<E>&)> onCompletion)
        : m_onValue(std::move(onValue))
        , m_onCompletion(std::move(onCompletion))
    {
    }
    void onValue(const T& value) override
    {
        if (!m_cancelled && m_onValue)
            m_onValue(value);
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        markEnded();
        if (m_onCompletion)
            m_onCompletion(c);
    }

private:
    std::function<void(const T&)> m_onValue;
    std::function<void(const Completion<E>&)> m_onCompletion;
};

// Every value and the completion go through scheduler.post: always a later turn, in order.
template <class T, class E>
class ReceiveOnStage final : public Subscriber<T, E>,
                             public CancellableStage,
                             public std::enable_shared_from_this<ReceiveOnStage<T, E>> {
public:
    ReceiveOnStage(Scheduler& scheduler, SubscriberPtr<T, E> down)
        : m_scheduler(scheduler)
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (m_cancelled)
            return;
        // The task owns a copy of the value, because the reference is only good for this call, and
        // a shared_ptr to the stage, which keeps it alive until the task has run.
        m_scheduler.post([self = this->shared_from_this(), value] {
            // Checked again because cancellation may come between posting and running; values
            // already queued are then dropped.
            if (!self->m_cancelled)
                self->m_down->onValue(value);
        });
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        m_scheduler.post([self = this->shared_from_this(), c] {
            if (self->m_cancelled)
                return;
            // Ended only here, not when the completion arrived: setting m_cancelled earlier would
            // make the values still queued ahead of it be dropped.
            self->markEnded();
            self->m_down->onCompletion(c);
        });
    }

private:
    // Held by reference, so the scheduler must outlive the stage.
    Scheduler& m_scheduler;
    SubscriberPtr<T, E> m_down;
};

// Lets a value through once `delay` passed without a newer one; the newest value wins. On finishing,
// a value still waiting is delivered before the completion.
template <class T, class E>
class DebounceStage final : public Subscriber<T, E>,
                            public CancellableStage,
                            public std::enable_shared_from_this<DebounceStage<T, E>> {
public:
    DebounceStage(Scheduler::Duration delay, Scheduler& scheduler, SubscriberPtr<T, E> down)
        : m_delay(delay)
        , m_scheduler(scheduler)
        , m_down(std::move(down))
    {
    }
    void onValue(const T& value) override
    {
        if (m_cancelled)
            return;
        m_pending = value;
        m_timer = m_scheduler.postAfter(m_delay, [self = this->shared_from_this()] { self->fire(); });
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        m_timer.cancel();
        // A failure discards the waiting value, while a normal finish leaves it in m_pending for
        // the posted task to deliver.
        if (c.isFailure())
            m_pending.reset();
        // The stage stays open until this task runs, so a cancellation before then still
        // suppresses both the waiting value and the completion.
        m_scheduler.post([self = this->shared_from_this(), c] {
            if (self->m_cancelled)
                return;
            self->markEnded();
            if (auto pending = std::exchange(self->m_pending, std::nullopt))
                self->m_down->onValue(*pending);
            self->m_down->onCompletion(c);
        });
    }

protected:
    void onCancel() override
    {
        m_timer.cancel();
        m_pending.reset();
    }

private:
    void fire()
    {
        // Nothing waits if the value was already delivered or was discarded by a failure or
        // cancellation; the timer callback then does nothing.
        if (m_cancelled || !m_pending)
            return;
        // Taken out and cleared before delivery: a new value arriving from inside onValue fills
        // m_pending again, and a reset afterwards would lose it.
        const T value = std::move(*m_pending);
        m_pending.reset();
        m_down->onValue(value);
    }

    Scheduler::Duration m_delay;
    Scheduler& m_scheduler;
    SubscriberPtr<T, E> m_down;
    std::optional<T> m_pending;
    Cancellable m_timer;
};

// Subscribes to each inner publisher and merges their values; finishes when the outer one and every
// inner one have finished; the first failure cancels everything else.
template <class T, class U, class E, class F>
class FlatMapStage final : public Subscriber<T, E>,
                           public CancellableStage,
                           public std::enable_shared_from_this<FlatMapStage<T, U, E, F>> {
public:
    FlatMapStage(F f, SubscriberPtr<U, E> down)
        : m_f(std::move(f))
        , m_down(std::move(down))
    {
    }

    void onValue(const T& value) override
    {
        if (m_cancelled)
            return;
        auto inner = std::invoke(m_f, value);
        const std::uint64_t id = ++m_lastId;
        // Registered with an empty handle before subscribing, because the inner publisher may
        // finish during subscribe. innerCompleted must find the entry to remove it, and one added
        // later would stay for good and hold back the completion.
        m_inners.emplace_back(id, Cancellable());
        Cancellable subscription = inner.subscribe(std::make_shared<Inner>(this->shared_from_this(), id));
        // Looked up again by id since entries may have been added or erased during subscribe. If
        // this inner publisher has already finished, no entry matches and the handle is not
        // stored.
        for (auto& entry : m_inners) {
            if (entry.first == id) {
                entry.second = std::move(subscription);
                break;
            }
        }
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        if (c.isFailure()) {
            fail(c);
            return;
        }
        m_outerDone = true;
        finishIfDone();
    }

protected:
    void onCancel() override
    {
        // The list is moved out first, as cancelling may call back into this stage and must not
        // change the vector being walked. The clear() is needed because a moved-from vector has no
        // guaranteed content.
        auto inners = std::move(m_inners);
        m_inners.clear();
        for (auto& entry : inners)
            entry.second.cancel();
    }

private:
    class Inner final : public Subscriber<U, E> {
    public:
        Inner(std::shared_ptr<FlatMapStage> stage, std::uint64_t id)
            : m_stage(std::move(stage))
            , m_id(id)
        {
        }
        void onValue(const U& value) override
        {
            if (!m_stage->m_cancelled)
                m_stage->m_down->onValue(value);
        }
        void onCompletion(const Completion<E>& c) override { m_stage->innerCompleted(m_id, c); }

    private:
        // A strong reference: a running inner subscription keeps the stage alive even after the
        // outer publisher has finished and let go of it.
        std::shared_ptr<FlatMapStage> m_stage;
        std::uint64_t m_id;
    };

    void innerCompleted(std::uint64_t id, const Completion<E>& c)
    {
        if (m_cancelled)
            return;
        // Takes the handle out of the list and holds it until the function returns, so that it is
        // not destroyed in the middle of the erase.
        Cancellable finished;
        for (auto it = m_inners.begin(); it != m_inners.end(); ++it) {
            if (it->first == id) {
                finished = std::move(it->second);
                m_inners.erase(it);
                break;
            }
        }
        if (c.isFailure()) {
            fail(c);
            return;
        }
        finishIfDone();
    }

    // Called after either side ends, since the last one to end can be the outer publisher or an
    // inner one. If the outer finishes with two inner ones running, m_inners shrinks from 2 to 1
    // to 0, and only the last step completes.
    void finishIfDone()
    {
        if (!m_outerDone || !m_inners.empty())
            return;
        markEnded();
        m_down->onCompletion(Completion<E>::finished());
    }

    void fail(const Completion<E>& c)
    {
        // Cancel the rest, then report: nothing else may arrive after the failure.
        cancel();
        m_down->onCompletion(c);
    }

    F m_f;
    SubscriberPtr<U, E> m_down;
    std::vector<std::pair<std::uint64_t, Cancellable>> m_inners;
    std::uint64_t m_lastId = 0;
    bool m_outerDone = false;
};

// Follows only the newest inner publisher, cancelling the one before; finishes when the outer one and
// the current inner one have finished.
template <class U, class E>
class SwitchToLatestStage final : public Subscriber<Publisher<U, E>, E>,
                                  public CancellableStage,
                                  public std::enable_shared_from_this<SwitchToLatestStage<U, E>> {
public:
    explicit SwitchToLatestStage(SubscriberPtr<U, E> down)
        : m_down(std::move(down))
    {
    }

    void onValue(const Publisher<U, E>& inner) override
    {
        if (m_cancelled)
            return;
        // Raised before the old subscription is cancelled, so anything the old inner publisher
        // still sends carries an outdated number and is ignored. After a switch from 1 to 2, a
        // completion from 1 fails the comparison in innerCompleted.
        const std::uint64_t generation = ++m_generation;
        m_innerActive = true;
        Cancellable previous = std::move(m_inner);
        previous.cancel();
        Cancellable subscription =
            inner.subscribe(std::make_shared<Inner>(this->shared_from_this(), generation));
        // During subscribe the inner publisher may have finished, a newer one may have taken its
        // place, or the stage may have ended. The handle is kept only if none of these happened,
        // so it cannot overwrite a newer one.
        if (generation == m_generation && m_innerActive && !m_cancelled)
            m_inner = std::move(subscription);
    }
    void onCompletion(const Completion<E>& c) override
    {
        if (m_cancelled)
            return;
        if (c.isFailure()) {
            cancel();
            m_down->onCompletion(c);
            return;
        }
        m_outerDone = true;
        // With an inner publisher still running, the completion is left to innerCompleted. If none
        // ever arrived, or the last has finished, the stage ends now.
        if (!m_innerActive) {
            markEnded();
            m_down->onCompletion(c);
        }
    }

protected:
    void onCancel() override
    {
        Cancellable inner = std::move(m_inner);
        inner.cancel();
    }

private:
    class Inner final : public Subscriber<U, E> {
    public:
        Inner(std::shared_ptr<SwitchToLatestStage> stage, std::uint64_t generation)
            : m_stage(std::move(stage))
            , m_generation(generation)
        {
        }
        void onValue(const U& value) override
        {
            if (!m_stage->m_cancelled && m_stage->m_generation == m_generation)
                m_stage->m_down->onValue(value);
        }
        void onCompletion(const Completion<E>& c) override { m_stage->innerCompleted(m_generation, c); }

    private:
        std::shared_ptr<SwitchToLatestStage> m_stage;
        std::uint64_t m_generation;
    };

    void innerCompleted(std::uint64_t generation, const Completion<E>& c)
    {
        if (m_cancelled || generation != m_generation)
            return;
        // While the outer publisher is open this only marks the stage as idle; a later inner
        // publisher sets the flag again.
        m_innerActive = false;
        if (c.isFailure()) {
            cancel();
            m_down->onCompletion(c);
            return;
        }
        if (m_outerDone) {
            markEnded();
            m_down->onCompletion(c);
        }
    }

    SubscriberPtr<U, E> m_down;
    Cancellable m_inner;
    std::uint64_t m_generation = 0;
    bool m_innerActive = false;
    bool m_outerDone = false;
};

// `times` counts retries, not subscriptions: 2 allows up to three in all, and 0 none. Without a
// scheduler the retry is immediate and `delay` is not used. An empty `when` accepts every error;
// one returning false passes the failure on, even with retries left.
template <class E>
struct RetryPolicy {
    int times = 0;
    Scheduler* scheduler = nullptr;
    Scheduler::Duration delay{0};
    std::function<bool(const E&)> when;
};

// Subscribes to the source again after a failure, up to `times` more times, at once or after a delay.
template <class T, class E>
class RetryStage final : public CancellableStage, public std::enable_shared_from_this<RetryStage<T, E>> {
public:
    using Policy = RetryPolicy<E>;

    RetryStage(Publisher<T, E> source, Policy policy, SubscriberPtr<T, E> down)
        : m_source(std::move(source))
        , m_policy(std::move(policy))
        , m_remaining(m_policy.times)
        , m_down(std::move(down))
    {
    }

    // Makes one attempt and loops while an attempt fails during its own subscribe call with an
    // immediate retry due. Looping instead of recursing keeps the stack flat when a source fails
    // at once many times.
    void start()
    {
        do {
            m_again = false;
            // Each attempt gets its own number, so late values or completions from an earlier one
            // are ignored.
            const std::uint64_t attempt = ++m_attempt;
            m_subscribing = true;
            Cancellable subscription =
                m_source.subscribe(std::make_shared<Attempt>(this->shared_from_this(), attempt));
            m_subscribing = false;
            // True if the stage was cancelled or completed during subscribe. The handle was not
            // yet stored then, so it is cancelled here.
            if (m_cancelled) {
                subscription.cancel();
                return;
            }
            if (attempt == m_attempt && !m_again)
                m_upstream = std::move(subscription);
        } while (m_again);
    }

protected:
    void onCancel() override { m_timer.cancel(); }

private:
    class Attempt final : public Subscriber<T, E> {
    public:
        Attempt(std::shared_ptr<RetryStage> stage, std::uint64_t attempt)
            : m_stage(std::move(stage))
            , m_attempt(attempt)
        {
        }
        void onValue(const T& value) override
        {
            if (!m_stage->m_cancelled && m_stage->m_attempt == m_attempt)
                m_stage->m_down->onValue(value);
        }
        void onCompletion(const Completion<E>& c) override { m_stage->attemptCompleted(m_attempt, c); }

    private:
        std::shared_ptr<RetryStage> m_stage;
        std::uint64_t m_attempt;
    };

    void attemptCompleted(std::uint64_t attempt, const Completion<E>& c)
    {
        if (m_cancelled || attempt != m_attempt)
            return;
        // The order matters: `when` is asked only while retries remain, and is not called for a
        // normal finish. When the test fails, the completion goes downstream as it came.
        if (c.isFailure() && m_remaining > 0 && (!m_policy.when || m_policy.when(c.error()))) {
            --m_remaining;
            if (m_policy.scheduler) {
                m_timer = m_policy.scheduler->postAfter(m_policy.delay, [self = this->shared_from_this()] {
                    if (!self->m_cancelled)
                        self->start();
                });
            } else if (m_subscribing) {
                // The subscribe call in start() is still on the stack, so its loop is told to go
                // round again.
                m_again = true;
            } else {
                start();
            }
            return;
        }
        markEnded();
        m_down->onCompletion(c);
    }

    Publisher<T, E> m_source;
    Policy m_policy;
    // Initialised from m_policy.times, so it must stay declared after m_policy: members are
    // initialised in declaration order. It counts down over the whole life of the stage, and
    // values received in between do not restore it.
    int m_remaining;
    SubscriberPtr<T, E> m_down;
    Cancellable m_timer;
    std::uint64_t m_attempt = 0;
    bool m_subscribing = false;
    bool m_again = false;
};

} // namespace rx::detail

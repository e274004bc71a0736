#pragma once

#include "rx/deferred.h"
#include "rx/publisher.h"
#include "rx/scheduler.h"

#include <functional>
#include <memory>

namespace backend {

// Holds back each failure for which condition is true by delay on the scheduler, then passes it on;
// other failures and every value pass at once. Cancelling drops a failure that is being held.
template <class T, class E>
rx::Publisher<T, E> delayIfFailure(const rx::Publisher<T, E>& upstream, rx::Scheduler::Duration delay,
                                   rx::Scheduler& scheduler, std::function<bool(const E&)> condition)
{
    return rx::Publisher<T, E>([upstream, delay, s = &scheduler, condition](rx::SubscriberPtr<T, E> down) {
        struct State {
            bool cancelled = false;
            rx::Cancellable upstream;
            rx::Cancellable timer;
        };
        struct Relay final : rx::Subscriber<T, E> {
            std::shared_ptr<State> state;
            rx::SubscriberPtr<T, E> down;
            rx::Scheduler* scheduler;
            rx::Scheduler::Duration delay;
            std::function<bool(const E&)> condition;

            void onValue(const T& value) override
            {
                if (!state->cancelled)
                    down->onValue(value);
            }
            void onCompletion(const rx::Completion<E>& completion) override
            {
                if (state->cancelled)
                    return;
                if (completion.isFailure() && condition && condition(completion.error())) {
                    state->timer = scheduler->postAfter(delay, [state = state, down = down, completion] {
                        if (!state->cancelled)
                            down->onCompletion(completion);
                    });
                    return;
                }
                down->onCompletion(completion);
            }
        };
        auto state = std::make_shared<State>();
        auto relay = std::make_shared<Relay>();
        relay->state = state;
        relay->down = std::move(down);
        relay->scheduler = s;
        relay->delay = delay;
        relay->condition = condition;
        rx::Cancellable subscription = upstream.subscribe(relay);
        if (!state->cancelled)
            state->upstream = std::move(subscription);
        return rx::Cancellable([state] {
            state->cancelled = true;
            state->timer.cancel();
            state->upstream.cancel();
        });
    });
}

// Tries again after a failure for which condition is true, at most retries times, each try delay after
// the failure; the last such failure too reaches the subscriber one delay after it happened. A failure
// for which it is false reaches the subscriber at once and is not tried again. The condition is asked
// once per failure.
template <class T, class E>
rx::Publisher<T, E> retryWithDelay(const rx::Publisher<T, E>& upstream, int retries,
                                   rx::Scheduler::Duration delay, rx::Scheduler& scheduler,
                                   std::function<bool(const E&)> condition)
{
    return rx::Deferred<T, E>([upstream, retries, delay, s = &scheduler, condition] {
        // The condition's answer for the failure being held, which the retry then reads.
        auto worthAnotherTry = std::make_shared<bool>(false);
        return delayIfFailure(upstream, delay, *s,
                              std::function<bool(const E&)>([condition, worthAnotherTry](const E& error) {
                                  *worthAnotherTry = !condition || condition(error);
                                  return *worthAnotherTry;
                              }))
            .retry(retries, [worthAnotherTry](const E&) { return *worthAnotherTry; });
    });
}

} // namespace backend

#pragma once

#include "rx/cancellable.h"
#include "rx/completion.h"
#include "rx/detail/stages.h"
#include "rx/scheduler.h"
#include "rx/subscriber.h"

#include <QObject>
#include <QPointer>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace rx {

template <class T>
class Published;

template <class P>
struct IsPublisher : std::false_type {
};
template <class T, class E>
struct IsPublisher<Publisher<T, E>> : std::true_type {
};
template <class P>
concept PublisherType = IsPublisher<std::remove_cvref_t<P>>::value;

// Callbacks for handleEvents; any of them may be left empty.
template <class T, class E = Never>
using EventHandlers = detail::EventHandlers<T, E>;

namespace detail {
template <class F, class... Args>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<F&, Args...>>;
}

// A type-erased, copyable handle to something that can be subscribed to. Subscribing yields a
// Cancellable; cancelling it (or destroying it) stops delivery at once. Operators return new handles
// and never change this one.
template <class T, class E>
class Publisher {
public:
    using Output = T;
    using Failure = E;
    using SubscribeFunction = std::function<Cancellable(SubscriberPtr<T, E>)>;

    // A publisher that never emits and never completes.
    Publisher()
        : m_subscribe(neverFunction())
    {
    }
    explicit Publisher(SubscribeFunction subscribe)
        : m_subscribe(std::make_shared<const SubscribeFunction>(std::move(subscribe)))
    {
    }

    [[nodiscard]] Cancellable subscribe(SubscriberPtr<T, E> subscriber) const
    {
        return (*m_subscribe)(std::move(subscriber));
    }

    template <class F>
    [[nodiscard]] auto map(F f) const
    {
        using U = detail::ResultOf<F, const T&>;
        return Publisher<U, E>([up = *this, f = std::move(f)](SubscriberPtr<U, E> down) {
            return up.subscribe(std::make_shared<detail::MapStage<T, U, E, F>>(f, std::move(down)));
        });
    }

    // `f` returns std::optional<U>; empty results are dropped.
    template <class F>
    [[nodiscard]] auto compactMap(F f) const
    {
        using U = typename detail::ResultOf<F, const T&>::value_type;
        return Publisher<U, E>([up = *this, f = std::move(f)](SubscriberPtr<U, E> down) {
            return up.subscribe(std::make_shared<detail::CompactMapStage<T, U, E, F>>(f, std::move(down)));
        });
    }

    // `f` may throw the failure type; the stream then fails with what it threw and stops listening
    // upstream. A publisher that cannot fail names the type: tryMap<DecodingError>(decode).
    // Any other exception goes through as it would from map.
    template <class E2 = E, class F>
    requires(std::is_same_v<E2, E> || std::is_same_v<E, Never>) [[nodiscard]] auto tryMap(F f) const
    {
        static_assert(!std::is_same_v<E2, Never>,
                      "tryMap on a publisher that cannot fail needs the failure type: tryMap<Error>(f)");
        if constexpr (!std::is_same_v<E2, E>) {
            return setFailureType<E2>().tryMap(std::move(f));
        } else {
            using U = detail::ResultOf<F, const T&>;
            return Publisher<U, E>([up = *this, f = std::move(f)](SubscriberPtr<U, E> down) {
                return attach(up, std::make_shared<detail::TryMapStage<T, U, E, F>>(f, std::move(down)));
            });
        }
    }

    // Emits the running result of `f(accumulated, value)`, starting from `seed` for each subscriber.
    template <class U, class F>
    [[nodiscard]] Publisher<U, E> scan(U seed, F f) const
    {
        return Publisher<U, E>([up = *this, seed = std::move(seed),
                                f = std::move(f)](SubscriberPtr<U, E> down) {
            return up.subscribe(std::make_shared<detail::ScanStage<T, U, E, F>>(seed, f, std::move(down)));
        });
    }

    template <class F>
    [[nodiscard]] Publisher filter(F isIncluded) const
    {
        return Publisher([up = *this, f = std::move(isIncluded)](SubscriberPtr<T, E> down) {
            return up.subscribe(std::make_shared<detail::FilterStage<T, E, F>>(f, std::move(down)));
        });
    }

    // Drops a value equal to the previous upstream value.
    [[nodiscard]] Publisher removeDuplicates() const requires std::equality_comparable<T>
    {
        return removeDuplicates(std::equal_to<T>());
    }

    // Drops a value for which isDuplicate(previous upstream value, value) is true.
    template <class F>
    [[nodiscard]] Publisher removeDuplicates(F isDuplicate) const
    {
        return Publisher([up = *this, f = std::move(isDuplicate)](SubscriberPtr<T, E> down) {
            return up.subscribe(std::make_shared<detail::RemoveDuplicatesStage<T, E, F>>(f, std::move(down)));
        });
    }

    [[nodiscard]] Publisher dropFirst(std::size_t count = 1) const
    {
        return Publisher([up = *this, count](SubscriberPtr<T, E> down) {
            return up.subscribe(std::make_shared<detail::DropFirstStage<T, E>>(count, std::move(down)));
        });
    }

    // Pairs each value with the one before it (empty for the first value, unless an initial is given).
    [[nodiscard]] Publisher<std::pair<std::optional<T>, T>, E>
    withPrevious(std::optional<T> initial = {}) const
    {
        using Pair = std::pair<std::optional<T>, T>;
        return Publisher<Pair, E>([up = *this, initial = std::move(initial)](SubscriberPtr<Pair, E> down) {
            return up.subscribe(std::make_shared<detail::WithPreviousStage<T, E>>(initial, std::move(down)));
        });
    }

    // Delivers every value and the completion on a later turn of the scheduler, in order. Never
    // delivers inside the call that produced the value, not even the first one.
    [[nodiscard]] Publisher receiveOn(Scheduler& scheduler) const
    {
        return Publisher([up = *this, s = &scheduler](SubscriberPtr<T, E> down) {
            return attach(up, std::make_shared<detail::ReceiveOnStage<T, E>>(*s, std::move(down)));
        });
    }

    // Delivers a value once `delay` has passed on the scheduler without a newer one.
    [[nodiscard]] Publisher debounce(Scheduler::Duration delay, Scheduler& scheduler) const
    {
        return Publisher([up = *this, delay, s = &scheduler](SubscriberPtr<T, E> down) {
            return attach(up, std::make_shared<detail::DebounceStage<T, E>>(delay, *s, std::move(down)));
        });
    }

    // `f` makes a publisher (same failure type) of each value; their values are merged.
    template <class F>
    [[nodiscard]] auto flatMap(F f) const
    {
        using P = detail::ResultOf<F, const T&>;
        static_assert(PublisherType<P>, "flatMap needs a function that returns a publisher");
        static_assert(std::is_same_v<typename P::Failure, E>,
                      "flatMap: inner and outer failure types differ");
        using U = typename P::Output;
        return Publisher<U, E>([up = *this, f = std::move(f)](SubscriberPtr<U, E> down) {
            return attach(up, std::make_shared<detail::FlatMapStage<T, U, E, F>>(f, std::move(down)));
        });
    }

    // On a publisher of publishers: follows the newest inner publisher and cancels the previous one.
    [[nodiscard]] auto switchToLatest() const requires PublisherType<T>
    {
        using U = typename T::Output;
        static_assert(std::is_same_v<typename T::Failure, E>,
                      "switchToLatest: inner and outer failure types differ");
        return Publisher<U, E>([up = *this](SubscriberPtr<U, E> down) {
            return attach(up, std::make_shared<detail::SwitchToLatestStage<U, E>>(std::move(down)));
        });
    }

    // Subscribes again after a failure, up to `times` more times; `when` (if given) picks the failures
    // that are worth another try. Subscribing again redoes nothing by itself: over a Future it gets the
    // same settled failure again. Work that must run again per try (a network request) goes in a
    // Deferred that makes a new Future on each subscription.
    [[nodiscard]] Publisher retry(int times, std::function<bool(const E&)> when = {}) const
    {
        return retryWith({times, nullptr, Scheduler::Duration(0), std::move(when)});
    }
    // As retry(times), each new try `delay` after the failure, on the scheduler.
    [[nodiscard]] Publisher retry(int times, Scheduler::Duration delay, Scheduler& scheduler,
                                  std::function<bool(const E&)> when = {}) const
    {
        return retryWith({times, &scheduler, delay, std::move(when)});
    }

    template <class F>
    [[nodiscard]] auto mapError(F f) const
    {
        using E2 = detail::ResultOf<F, const E&>;
        return Publisher<T, E2>([up = *this, f = std::move(f)](SubscriberPtr<T, E2> down) {
            return up.subscribe(std::make_shared<detail::MapErrorStage<T, E, E2, F>>(f, std::move(down)));
        });
    }

    // Lets a publisher that cannot fail join pipelines of a failure type.
    template <class E2>
    [[nodiscard]] Publisher<T, E2> setFailureType() const requires std::is_same_v<E, Never>
    {
        return Publisher<T, E2>([up = *this](SubscriberPtr<T, E2> down) {
            return up.subscribe(std::make_shared<detail::SetFailureTypeStage<T, E2>>(std::move(down)));
        });
    }

    // On failure emits `replacement`, then finishes.
    [[nodiscard]] Publisher<T, Never> replaceError(T replacement) const
    {
        return Publisher<T, Never>(
            [up = *this, replacement = std::move(replacement)](SubscriberPtr<T, Never> down) {
                return up.subscribe(
                    std::make_shared<detail::ReplaceErrorStage<T, E>>(replacement, std::move(down)));
            });
    }

    // On failure continues with the publisher that `handler` makes from the error.
    template <class F>
    [[nodiscard]] auto catchError(F handler) const
    {
        using P = detail::ResultOf<F, const E&>;
        static_assert(PublisherType<P>, "catchError needs a function that returns a publisher");
        static_assert(std::is_same_v<typename P::Output, T>,
                      "catchError: the replacement's output type differs");
        using E2 = typename P::Failure;
        return Publisher<T, E2>([up = *this, handler = std::move(handler)](SubscriberPtr<T, E2> down) {
            return attach(up, std::make_shared<detail::CatchStage<T, E, E2, F>>(handler, std::move(down)));
        });
    }

    [[nodiscard]] Publisher handleEvents(EventHandlers<T, E> handlers) const
    {
        return Publisher([up = *this, handlers = std::move(handlers)](SubscriberPtr<T, E> down) {
            if (handlers.onSubscribe)
                handlers.onSubscribe();
            return attach(up, std::make_shared<detail::HandleEventsStage<T, E>>(handlers, std::move(down)));
        });
    }

    [[nodiscard]] Publisher eraseToAnyPublisher() const { return *this; }

    // Subscribes with callbacks. `onValue` may also take no argument.
    template <class OnValue>
    [[nodiscard]] Cancellable sink(OnValue onValue) const
    {
        return sink(std::move(onValue), std::function<void(const Completion<E>&)>());
    }
    template <class OnValue, class OnCompletion>
    [[nodiscard]] Cancellable sink(OnValue onValue, OnCompletion onCompletion) const
    {
        std::function<void(const T&)> valueFn;
        if constexpr (std::is_invocable_v<OnValue&, const T&>)
            valueFn = std::move(onValue);
        else
            valueFn = [f = std::move(onValue)](const T&) mutable { f(); };
        auto stage = std::make_shared<detail::SinkStage<T, E>>(
            std::move(valueFn), std::function<void(const Completion<E>&)>(std::move(onCompletion)));
        return attach(*this, stage);
    }

    // Writes every value into the published field; ends quietly when the field is gone.
    [[nodiscard]] Cancellable assign(Published<T>& target) const requires std::is_same_v<E, Never>
    {
        return sink([weak = target.weakState()](const T& value) {
            if (auto state = weak.lock())
                state->set(value);
        });
    }

    // Calls `setter` on `object` with every value; a QObject is held weakly and skipped once destroyed.
    template <class Obj, class Setter>
    [[nodiscard]] Cancellable assign(Obj* object, Setter setter) const requires std::is_same_v<E, Never>
    {
        if constexpr (std::is_base_of_v<QObject, Obj>) {
            return sink([guard = QPointer<Obj>(object), setter](const T& value) {
                if (guard)
                    std::invoke(setter, guard.data(), value);
            });
        } else {
            return sink([object, setter](const T& value) { std::invoke(setter, object, value); });
        }
    }

private:
    template <class Stage>
    static Cancellable attach(const Publisher& upstream, const std::shared_ptr<Stage>& stage)
    {
        stage->setUpstream(upstream.subscribe(stage));
        return detail::cancellableFor(stage);
    }

    Publisher retryWith(detail::RetryPolicy<E> policy) const
    {
        return Publisher([source = *this, policy = std::move(policy)](SubscriberPtr<T, E> down) {
            auto stage = std::make_shared<detail::RetryStage<T, E>>(source, policy, std::move(down));
            stage->start();
            return detail::cancellableFor(stage);
        });
    }

    static std::shared_ptr<const SubscribeFunction> neverFunction()
    {
        static const auto never =
            std::make_shared<const SubscribeFunction>([](SubscriberPtr<T, E>) { return Cancellable(); });
        return never;
    }

    std::shared_ptr<const SubscribeFunction> m_subscribe;
};

template <class T, class E = Never>
using AnyPublisher = Publisher<T, E>;

} // namespace rx

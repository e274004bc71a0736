/*
 * Joins several publishers into one that emits a tuple of their latest values. Each subscription
 * builds its own stage, which subscribes to the inputs in argument order and keeps their handles.
 * An Input object per position passes values and completions into the stage and holds it by shared
 * pointer, so the stage lives while an upstream still holds one of them. The overloads taking a
 * function map the finished tuple through it.
 */
#pragma once

#include "rx/detail/stage.h"
#include "rx/publisher.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace rx {

namespace detail {
// Keeps the latest value of every input; emits the tuple once all have one, then on every change.
// Finishes when every input has finished; the first failure cancels the other inputs.
template <class E, class... Ts>
class CombineLatestStage final : public CancellableStage,
                                 public std::enable_shared_from_this<CombineLatestStage<E, Ts...>> {
public:
    using Tuple = std::tuple<Ts...>;
    static constexpr std::size_t N = sizeof...(Ts);

    explicit CombineLatestStage(SubscriberPtr<Tuple, E> down)
        : m_down(std::move(down))
    {
    }

    void start(const Publisher<Ts, E>&... inputs) { startEach(std::index_sequence_for<Ts...>(), inputs...); }

protected:
    void onCancel() override
    {
        // Each handle is moved out before it is cancelled, so a cancel action that leads back here
        // finds an empty slot and does not run twice.
        for (auto& input : m_inputs) {
            Cancellable c = std::move(input);
            c.cancel();
        }
    }

private:
    template <std::size_t I>
    class Input final : public Subscriber<std::tuple_element_t<I, Tuple>, E> {
    public:
        explicit Input(std::shared_ptr<CombineLatestStage> stage)
            : m_stage(std::move(stage))
        {
        }
        void onValue(const std::tuple_element_t<I, Tuple>& value) override
        {
            m_stage->template received<I>(value);
        }
        void onCompletion(const Completion<E>& c) override { m_stage->completed(c); }

    private:
        std::shared_ptr<CombineLatestStage> m_stage;
    };

    template <std::size_t... Is>
    void startEach(std::index_sequence<Is...>, const Publisher<Ts, E>&... inputs)
    {
        (subscribeInput<Is>(inputs), ...);
    }

    template <std::size_t I, class P>
    void subscribeInput(const P& input)
    {
        // An input may fail while it is being subscribed and so cancel the stage; the inputs after
        // it are then not subscribed at all.
        if (m_cancelled)
            return;
        Cancellable c = input.subscribe(std::make_shared<Input<I>>(this->shared_from_this()));
        // If the stage was cancelled during subscribe, onCancel ran while this slot was still
        // empty, so the new handle has to be cancelled here.
        if (m_cancelled)
            c.cancel();
        else
            m_inputs[I] = std::move(c);
    }

    template <std::size_t I>
    void received(const std::tuple_element_t<I, Tuple>& value)
    {
        if (m_cancelled)
            return;
        std::get<I>(m_latest) = value;
        // With two inputs, the values a=1, a=2, b=5, a=3 emit (2, 5) and then (3, 5); a=1 is
        // replaced before b has a value.
        if (!allPresent(std::index_sequence_for<Ts...>()))
            return;
        // A separate copy, so a value arriving while the subscriber runs changes m_latest and not
        // the tuple being delivered.
        const Tuple combined = makeTuple(std::index_sequence_for<Ts...>());
        m_down->onValue(combined);
    }

    void completed(const Completion<E>& c)
    {
        if (m_cancelled)
            return;
        if (c.isFailure()) {
            // The other inputs are stopped before the failure is passed on, so none of them can
            // deliver after it.
            cancel();
            m_down->onCompletion(c);
            return;
        }
        // With three inputs, the first two to finish only raise the count and the third ends the
        // stage. A finished input's last value stays in use; one that finished without a value
        // means no tuple is ever emitted.
        if (++m_finished == N) {
            markEnded();
            m_down->onCompletion(c);
        }
    }

    template <std::size_t... Is>
    bool allPresent(std::index_sequence<Is...>) const
    {
        return (std::get<Is>(m_latest).has_value() && ...);
    }
    template <std::size_t... Is>
    Tuple makeTuple(std::index_sequence<Is...>) const
    {
        return Tuple(*std::get<Is>(m_latest)...);
    }

    SubscriberPtr<Tuple, E> m_down;
    // An empty optional marks an input with no value yet, so zero or empty text still counts as a
    // value.
    std::tuple<std::optional<Ts>...> m_latest;
    std::array<Cancellable, N> m_inputs;
    std::size_t m_finished = 0;
};
} // namespace detail

// Combines the latest values of its inputs (all of one failure type) into a tuple.
template <class E, class... Ts>
requires(sizeof...(Ts) >= 2)
    [[nodiscard]] Publisher<std::tuple<Ts...>, E> combineLatest(const Publisher<Ts, E>&... inputs)
{
    using Tuple = std::tuple<Ts...>;
    // The inputs are captured by copy because the publisher may outlive the arguments.
    return Publisher<Tuple, E>([inputs...](SubscriberPtr<Tuple, E> down) {
        auto stage = std::make_shared<detail::CombineLatestStage<E, Ts...>>(std::move(down));
        stage->start(inputs...);
        return detail::cancellableFor(stage);
    });
}

// As combineLatest(a, b...), each tuple passed to `f` as separate arguments.
template <class T1, class T2, class E, class F>
requires(!PublisherType<F>)
    [[nodiscard]] auto combineLatest(const Publisher<T1, E>& a, const Publisher<T2, E>& b, F f)
{
    // The lambda is not mutable, so f is const inside it and must be callable as such.
    return combineLatest(a, b).map([f = std::move(f)](const auto& t) { return std::apply(f, t); });
}
// The constraint keeps a call with four publishers from matching here with the last one taken as
// the function.
template <class T1, class T2, class T3, class E, class F>
requires(!PublisherType<F>)
    [[nodiscard]] auto combineLatest(const Publisher<T1, E>& a, const Publisher<T2, E>& b,
                                     const Publisher<T3, E>& c, F f)
{
    return combineLatest(a, b, c).map([f = std::move(f)](const auto& t) { return std::apply(f, t); });
}
template <class T1, class T2, class T3, class T4, class E, class F>
requires(!PublisherType<F>)
    [[nodiscard]] auto combineLatest(const Publisher<T1, E>& a, const Publisher<T2, E>& b,
                                     const Publisher<T3, E>& c, const Publisher<T4, E>& d, F f)
{
    return combineLatest(a, b, c, d).map([f = std::move(f)](const auto& t) { return std::apply(f, t); });
}

} // namespace rx

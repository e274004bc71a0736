#pragma once

#include "rx/detail/subject_state.h"
#include "rx/publisher.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rx {

namespace detail {
template <class T, class E>
class FutureState final : public SubjectState<T, E> {
public:
    Cancellable subscribe(const SubscriberPtr<T, E>& s)
    {
        if (m_result) {
            if (m_value)
                s->onValue(*m_value);
            s->onCompletion(*m_result);
            return {};
        }
        return this->attach(s);
    }

    void resolve(T value)
    {
        if (m_result)
            return;
        auto keep = this->shared_from_this();
        m_result = Completion<E>::finished();
        m_value = std::move(value);
        this->deliver(*m_value);
        this->complete(*m_result);
    }

    void reject(E error)
    {
        if (m_result)
            return;
        auto keep = this->shared_from_this();
        m_result = Completion<E>::failure(std::move(error));
        this->complete(*m_result);
    }

private:
    std::optional<T> m_value;
    std::optional<Completion<E>> m_result;
};
} // namespace detail

// Settles a Future once; later calls are ignored. Copies share the same Future.
template <class T, class E = Never>
class Promise {
public:
    explicit Promise(std::shared_ptr<detail::FutureState<T, E>> state)
        : m_state(std::move(state))
    {
    }
    void resolve(T value) const { m_state->resolve(std::move(value)); }
    void reject(E error) const { m_state->reject(std::move(error)); }

private:
    std::shared_ptr<detail::FutureState<T, E>> m_state;
};

// Starts its work at once, when created, and gives its single result (a value then finished, or a
// failure) to every subscriber, also to those who come after it settled.
template <class T, class E = Never>
class Future : public Publisher<T, E> {
public:
    explicit Future(std::function<void(Promise<T, E>)> work)
        : Future(std::make_shared<detail::FutureState<T, E>>())
    {
        work(Promise<T, E>(m_state));
    }

private:
    explicit Future(std::shared_ptr<detail::FutureState<T, E>> state)
        : Publisher<T, E>([state](SubscriberPtr<T, E> s) { return state->subscribe(s); })
        , m_state(std::move(state))
    {
    }

    std::shared_ptr<detail::FutureState<T, E>> m_state;
};

} // namespace rx

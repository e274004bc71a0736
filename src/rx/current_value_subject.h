/*
 * Keeps a current value in a shared state that both sending and subscribing go through. send takes
 * a sequence number, stores the value and then delivers it under that number, while a new
 * subscriber is attached with a pointer to the stored value. The publisher refers to the state
 * weakly, so a copy of it does not keep the state alive.
 */
#pragma once

#include "rx/detail/subject_state.h"
#include "rx/publisher.h"

#include <memory>
#include <utility>

namespace rx {

namespace detail {
template <class T, class E>
class CurrentValueState final : public SubjectState<T, E> {
public:
    explicit CurrentValueState(T value)
        : m_value(std::move(value))
    {
    }
    Cancellable subscribe(const SubscriberPtr<T, E>& s) { return this->attach(s, &m_value); }
    T m_value;
};
} // namespace detail

// Holds a value and replays it to every new subscriber. send() stores first, then delivers. A send
// from inside a delivery wins: the outer delivery stops, since everyone already has the newer value.
template <class T, class E = Never>
class CurrentValueSubject {
public:
    explicit CurrentValueSubject(T value = T())
        : m_state(std::make_shared<detail::CurrentValueState<T, E>>(std::move(value)))
        , m_publisher(
              [weak = std::weak_ptr<detail::CurrentValueState<T, E>>(m_state)](SubscriberPtr<T, E> s) {
                  // Once the state is gone, a late subscriber gets neither a value nor a
                  // completion, only an inactive handle.
                  if (auto state = weak.lock())
                      return state->subscribe(s);
                  return Cancellable();
              })
    {
    }
    CurrentValueSubject(const CurrentValueSubject&) = delete;
    CurrentValueSubject& operator=(const CurrentValueSubject&) = delete;

    // The reference points into the state and shows later sends; copy it to keep the old value.
    const T& value() const { return m_state->m_value; }

    void send(T value)
    {
        // A send after completion is dropped before the store, so value() keeps the last value
        // from before the end.
        if (m_state->isCompleted())
            return;
        const auto sequence = m_state->beginSend();
        m_state->m_value = value;
        // Delivers the local value and not m_value, which a nested send may overwrite during the
        // delivery.
        m_state->deliver(value, sequence);
    }
    void sendCompletion(const Completion<E>& completion) { m_state->complete(completion); }
    void finish() { sendCompletion(Completion<E>::finished()); }
    void fail(E error) { sendCompletion(Completion<E>::failure(std::move(error))); }

    const Publisher<T, E>& publisher() const { return m_publisher; }
    Publisher<T, E> eraseToAnyPublisher() const { return m_publisher; }
    std::size_t subscriberCount() const { return m_state->subscriberCount(); }

private:
    std::shared_ptr<detail::CurrentValueState<T, E>> m_state;
    Publisher<T, E> m_publisher;
};

} // namespace rx

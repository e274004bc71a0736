#pragma once

#include "rx/detail/subject_state.h"
#include "rx/publisher.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace rx {

// Sends each value to the subscribers present at that moment; no replay. A value sent from inside a
// delivery reaches everyone at once, before the outer delivery goes on. After completion nothing more
// is sent, and a new subscriber gets only the completion.
template <class T, class E = Never>
class PassthroughSubject {
public:
    PassthroughSubject()
        : m_state(std::make_shared<detail::SubjectState<T, E>>())
        , m_publisher([weak = std::weak_ptr<detail::SubjectState<T, E>>(m_state)](SubscriberPtr<T, E> s) {
            if (auto state = weak.lock())
                return state->attach(s);
            return Cancellable();
        })
    {
    }
    PassthroughSubject(const PassthroughSubject&) = delete;
    PassthroughSubject& operator=(const PassthroughSubject&) = delete;

    void send(T value) { m_state->deliver(value); }
    void send() requires std::is_same_v<T, Unit> { send(Unit{}); }
    void sendCompletion(const Completion<E>& completion) { m_state->complete(completion); }
    void finish() { sendCompletion(Completion<E>::finished()); }
    void fail(E error) { sendCompletion(Completion<E>::failure(std::move(error))); }

    const Publisher<T, E>& publisher() const { return m_publisher; }
    Publisher<T, E> eraseToAnyPublisher() const { return m_publisher; }
    std::size_t subscriberCount() const { return m_state->subscriberCount(); }

private:
    std::shared_ptr<detail::SubjectState<T, E>> m_state;
    Publisher<T, E> m_publisher;
};

} // namespace rx

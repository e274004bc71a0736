#pragma once

#include "rx/publisher.h"

#include <utility>

namespace rx {

// Emits one value to each subscriber, then finishes, inside the subscribe call.
template <class T, class E = Never>
class Just : public Publisher<T, E> {
public:
    explicit Just(T value)
        : Publisher<T, E>([value = std::move(value)](SubscriberPtr<T, E> s) {
            s->onValue(value);
            s->onCompletion(Completion<E>::finished());
            return Cancellable();
        })
    {
    }
};

} // namespace rx

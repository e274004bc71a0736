#pragma once

#include "rx/publisher.h"

#include <utility>

namespace rx {

// Fails each subscriber at once with the error.
template <class T, class E>
class Fail : public Publisher<T, E> {
public:
    explicit Fail(E error)
        : Publisher<T, E>([error = std::move(error)](SubscriberPtr<T, E> s) {
            s->onCompletion(Completion<E>::failure(error));
            return Cancellable();
        })
    {
    }
};

} // namespace rx

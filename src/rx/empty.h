#pragma once

#include "rx/publisher.h"

namespace rx {

// Emits nothing; finishes at once unless told not to (then it never completes).
template <class T, class E = Never>
class Empty : public Publisher<T, E> {
public:
    explicit Empty(bool completeImmediately = true)
        : Publisher<T, E>([completeImmediately](SubscriberPtr<T, E> s) {
            if (completeImmediately)
                s->onCompletion(Completion<E>::finished());
            return Cancellable();
        })
    {
    }
};

} // namespace rx

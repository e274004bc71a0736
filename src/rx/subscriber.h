#pragma once

#include "rx/completion.h"

#include <memory>

namespace rx {

template <class T, class E = Never>
class Publisher;

// Receives the values of one subscription, then at most one completion.
template <class T, class E = Never>
class Subscriber {
public:
    virtual ~Subscriber() = default;
    virtual void onValue(const T& value) = 0;
    virtual void onCompletion(const Completion<E>& completion) = 0;
};

template <class T, class E = Never>
using SubscriberPtr = std::shared_ptr<Subscriber<T, E>>;

} // namespace rx

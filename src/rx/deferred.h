#pragma once

#include "rx/publisher.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace rx {

// Calls the factory once per subscriber, at subscription, and subscribes to what it made.
template <class T, class E = Never>
class Deferred : public Publisher<T, E> {
public:
    explicit Deferred(std::function<Publisher<T, E>()> factory)
        : Publisher<T, E>(
              [factory = std::move(factory)](SubscriberPtr<T, E> s) { return factory().subscribe(s); })
    {
    }
};

template <class F>
Deferred(F)
    -> Deferred<typename std::invoke_result_t<F&>::Output, typename std::invoke_result_t<F&>::Failure>;

} // namespace rx

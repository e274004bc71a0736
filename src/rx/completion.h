#pragma once

#include <optional>
#include <utility>

namespace rx {

// The failure type of a publisher that cannot fail. It has no values.
struct Never {
    Never() = delete;
};

// The value of a publisher that only says "it happened".
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

// How a publisher ended: finished, or failed with an error.
template <class E>
class Completion {
public:
    static Completion finished() { return Completion(); }
    static Completion failure(E error) { return Completion(std::move(error)); }

    bool isFinished() const { return !m_error.has_value(); }
    bool isFailure() const { return m_error.has_value(); }
    const E& error() const { return *m_error; }

private:
    Completion() = default;
    explicit Completion(E error)
        : m_error(std::move(error))
    {
    }

    std::optional<E> m_error;
};

} // namespace rx

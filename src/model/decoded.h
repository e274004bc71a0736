#pragma once

#include "model/decoding_error.h"

#include <utility>
#include <variant>

namespace model {

// The result of decoding an answer: a value or the reason it could not be read.
template <class T>
class Decoded {
public:
    Decoded(T value)
        : m_result(std::in_place_index<0>, std::move(value))
    {
    }
    Decoded(DecodingError error)
        : m_result(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_result.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_result); }
    T& value() & { return std::get<0>(m_result); }
    T&& value() && { return std::get<0>(std::move(m_result)); }
    const T* operator->() const { return &std::get<0>(m_result); }
    const T& operator*() const { return std::get<0>(m_result); }

    const DecodingError& error() const { return std::get<1>(m_result); }

private:
    std::variant<T, DecodingError> m_result;
};

} // namespace model

#pragma once

#include <compare>

namespace kit {

// A font weight on the scale the screens use: the nine standard weights from ultra-light (-0.8) to
// black (0.62), 0 being regular. A value between two of them is a weight of its own.
struct FontWeight {
    double value = 0.0;

    static constexpr FontWeight ultraLight() { return {-0.8}; }
    static constexpr FontWeight thin() { return {-0.6}; }
    static constexpr FontWeight light() { return {-0.4}; }
    static constexpr FontWeight regular() { return {0.0}; }
    static constexpr FontWeight medium() { return {0.23}; }
    static constexpr FontWeight semibold() { return {0.3}; }
    static constexpr FontWeight bold() { return {0.4}; }
    static constexpr FontWeight heavy() { return {0.56}; }
    static constexpr FontWeight black() { return {0.62}; }

    auto operator<=>(const FontWeight&) const = default;
};

} // namespace kit

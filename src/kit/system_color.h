#pragma once

#include "kit/dynamic_color.h"

namespace kit {

// The standard colours that named colours fall back on when their set is missing.
struct SystemColor {
    static DynamicColor systemYellow();
    static DynamicColor systemGreen();
    static DynamicColor systemPink();
    static DynamicColor systemBlue();
    static DynamicColor systemGray();
    // The second system grey: outlined capsules and loading placeholders.
    static DynamicColor systemGray2();
    static DynamicColor systemGray3();
    static DynamicColor systemGray6();
    static DynamicColor systemRed();
    static DynamicColor systemBackground();
    static DynamicColor secondarySystemBackground();
    static DynamicColor label();
    static DynamicColor secondaryLabel();
    static DynamicColor black();
    static DynamicColor white();
    static DynamicColor darkGray();
    static DynamicColor gray();
    static DynamicColor blue();
    static DynamicColor green();
    static DynamicColor yellow();
    static DynamicColor orange();
};

} // namespace kit

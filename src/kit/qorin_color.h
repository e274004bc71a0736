#pragma once

#include "kit/dynamic_color.h"

namespace kit {

// The colour named for the "qorin" edition.
struct QorinColor {
    static DynamicColor frenchPink();
    // The welcome screen's blue: deep in both appearances, so its white texts read.
    static DynamicColor welcomeBackground();
};

} // namespace kit

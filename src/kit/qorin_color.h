#pragma once

#include "kit/dynamic_color.h"

namespace kit {

// The colour named for the "qorin" edition.
struct QorinColor {
    static DynamicColor frenchPink();
};

} // namespace kit

#pragma once

#include <QString>

namespace kit {

struct LumraStringFormatters {
    struct Output {
        // The currency text followed by the price: two decimals when the price has a fraction
        // (12.50, no grouping), else grouped whole units (1,234).
        static QString getPriceString(float price);
    };
};

} // namespace kit

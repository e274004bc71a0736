#pragma once

#include <QColor>

namespace kit {

// The app's light or dark look. Qt 6.4 has no colour-scheme API, so it is an app setting that the
// views read; every named colour has one value for each.
enum class Appearance { light, dark };

// A colour pair: the value for the light and for the dark appearance.
struct DynamicColor {
    QColor light;
    QColor dark;

    // The same colour in both appearances.
    static DynamicColor fixed(const QColor& color) { return {color, color}; }

    QColor resolved(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    // Both values with their opacity multiplied by the factor.
    DynamicColor withOpacity(double factor) const;

    bool operator==(const DynamicColor&) const = default;
};

} // namespace kit

#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

namespace kit {

// Colours from and to hexadecimal text, and the darkness test for text on a coloured capsule.
class ColorConversion {
public:
    // "#RGB", "#RRGGBB" or "#AARRGGBB" (alpha first); punctuation at the ends is ignored. Never fails:
    // another length gives opaque black, and digits that cannot be read count as 0.
    static QColor fromHex(QStringView text);
    // "#" and six upper-case digits; alpha is not written.
    static QString hexValue(const QColor& color);
    // Luminance of the components as given (no linearisation) strictly below the threshold.
    static bool isDarkColor(const QColor& color, double luminanceThreshold);
};

} // namespace kit

#include "kit/ui/standard_double_text.h"

#include <charconv>
#include <cmath>

namespace kit {

QString standardDoubleText(double value)
{
    // Plain digits from 1e-4 up to 2^53, exponent form outside; the shortest form on its own would
    // write a longitude of -0.0005 as "-5e-04".
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (ec != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer, end - buffer);
    // Exponent forms, infinities and NaN keep the shape they have.
    if (plain && !text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

} // namespace kit

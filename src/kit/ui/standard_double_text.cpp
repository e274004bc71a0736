#include "kit/ui/standard_double_text.h"

#include <charconv>

namespace kit {

QString standardDoubleText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer, end - buffer);
    // Exponent forms, infinities and NaN keep the shape they have.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")))
        text += QLatin1String(".0");
    return text;
}

} // namespace kit

/*
 * Writes floating-point numbers into stack buffers with std::to_chars and groups digits that are
 * already text. Infinities and NaN get fixed words before any conversion.
 */
#include "kit/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kit {

QString DecimalText::fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan")
                                 : (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf"));
    // The upper limit keeps the result inside the buffer: the largest double has 309 whole digits,
    // and a sign, a point and 40 decimals make 351 characters.
    decimals = std::clamp(decimals, 0, 40);
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString DecimalText::shortest(float value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan")
                                 : (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf"));
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString DecimalText::grouped(const QString& digits, QChar separator)
{
    qsizetype start = 0;
    // Signs are copied first and not counted, so "-123" does not become "-,123".
    while (start < digits.size() && (digits[start] == QLatin1Char('-') || digits[start] == QLatin1Char('+')))
        ++start;
    QString out = digits.left(start);
    const qsizetype count = digits.size() - start;
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes in where the digits left are a multiple of three: for 1234567 that is
        // before index 1 (six left) and index 4 (three left).
        if (i > 0 && (count - i) % 3 == 0)
            out.append(separator);
        out.append(digits[start + i]);
    }
    return out;
}

} // namespace kit

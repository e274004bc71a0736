/*
 * Writes and reads numbers with std::to_chars and std::from_chars, which ignore the locale, and
 * groups digits by hand. The two shortest forms share one template and differ in type and in the
 * size at which exponent form starts. Values that are not finite take their text from one helper,
 * which the fixed form uses too. Parsing accepts a text only as a whole and otherwise gives
 * nothing.
 */
#include "model/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace model {

namespace {

QString nonFinite(double value)
{
    // NaN must be tested first: it compares false with 0 and would otherwise come out as "inf".
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// The shortest round-trip text of a finite value, with ".0" on a whole number outside exponent form.
template <class T>
QString shortestText(T value, T exponentFrom)
{
    if (!std::isfinite(value))
        return nonFinite(double(value));
    char buffer[64];
    const T size = std::fabs(value);
    // Zero is kept out of exponent form, although it is below 1e-4, so it reads "0.0".
    const bool exponent = value != 0 && (size < T(1e-4) || size >= exponentFrom);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    const std::string_view text(buffer, size_t(result.ptr - buffer));
    QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
    // 145 is written as "145" and becomes "145.0", while 1e+16 stays as it is.
    if (!exponent && text.find('.') == std::string_view::npos)
        out += QStringLiteral(".0");
    return out;
}

} // namespace

QString NumberText::shortest(double value)
{
    return shortestText(value, 9007199254740992.0);
}

QString NumberText::shortestSingle(float value)
{
    return shortestText(value, 16777216.0f);
}

QString NumberText::fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::clamp(decimals, 0, 40);
    // Room for the longest case: a sign, 309 whole digits, the point and 40 decimals make 351
    // characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
}

QString NumberText::grouped(const QString& digits, QChar separator)
{
    qsizetype start = 0;
    while (start < digits.size() && (digits[start] == QLatin1Char('-') || digits[start] == QLatin1Char('+')))
        ++start;
    QString out = digits.left(start);
    const qsizetype count = digits.size() - start;
    out.reserve(digits.size() + count / 3);
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes in wherever a multiple of three digits remains: "1234567" gets one
        // before the 2 and the 5. Without the test for i > 0, "123456" would start with one.
        if (i > 0 && (count - i) % 3 == 0)
            out.append(separator);
        out.append(digits[start + i]);
    }
    return out;
}

std::optional<double> NumberText::parseDouble(QStringView text)
{
    // The upper limit keeps the copy below within its buffer of 352.
    if (text.isEmpty() || text.size() > 350)
        return std::nullopt;
    char buffer[352];
    qsizetype n = 0;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('+')) {
        i = 1; // from_chars takes no plus sign, and a second sign is no number
        if (text.size() > 1 && (text[1] == QLatin1Char('-') || text[1] == QLatin1Char('+')))
            return std::nullopt;
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        buffer[n++] = char(c);
    }
    if (n == 0)
        return std::nullopt;
    double value;
    const auto result = std::from_chars(buffer, buffer + n, value);
    // Parsing stops at the first character that doesn't fit, so "12 " or "1.5x" ends early and is
    // refused.
    if (result.ptr != buffer + n)
        return std::nullopt;
    if (result.ec != std::errc()) // includes values beyond the double range
        return std::nullopt;
    return value;
}

} // namespace model

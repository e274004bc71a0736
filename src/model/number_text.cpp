#include "model/number_text.h"

#include <charconv>
#include <cmath>

namespace model {

QString NumberText::shortest(double value)
{
    char buffer[64];
    const double size = std::fabs(value);
    const bool exponent = std::isfinite(value) && value != 0 && (size < 1e-4 || size >= 9007199254740992.0);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string_view text(buffer, size_t(result.ptr - buffer));
    QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (std::isfinite(value) && !exponent && text.find('.') == std::string_view::npos)
        out += QStringLiteral(".0");
    return out;
}

QString NumberText::fixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
}

std::optional<double> NumberText::parseDouble(QStringView text)
{
    if (text.isEmpty() || text.size() > 350)
        return std::nullopt;
    char buffer[352];
    qsizetype n = 0;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('+'))
        i = 1; // from_chars takes no plus sign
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
    if (result.ptr != buffer + n)
        return std::nullopt;
    if (result.ec != std::errc()) // includes values beyond the double range
        return std::nullopt;
    return value;
}

} // namespace model

/*
 * Converts colours between hexadecimal text and QColor, and tests a colour's weighted brightness.
 * Parsing trims the text, reads it as a single number and lets the trimmed length alone decide how
 * the bits split into channels. Writing rounds each channel to two digits. Nothing is kept between
 * calls.
 */
#include "kit/color_conversion.h"

#include <cmath>
#include <cstdint>

namespace kit {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads leading hexadecimal digits and stops at the first other character, so "0x12" reads as 0.
std::uint64_t scanHex(QStringView text)
{
    std::uint64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0)
            break;
        value = value * 16 + std::uint64_t(d);
    }
    return value;
}

QString twoDigits(float component)
{
    // Rounds to the nearest step: 0.5 gives 127.5, so 128, written "80". The zero padding keeps a
    // small value such as 5 at two digits, "05".
    const long v = std::lround(component * 255.0f);
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QColor ColorConversion::fromHex(QStringView text)
{
    // Only the ends are trimmed, so "#FFF;" becomes "FFF". Letters stay and count towards the
    // length that picks the format below.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !text[begin].isLetterOrNumber())
        ++begin;
    while (end > begin && !text[end - 1].isLetterOrNumber())
        --end;
    const QStringView trimmed = text.mid(begin, end - begin);
    const std::uint64_t value = scanHex(trimmed);

    std::uint64_t a = 255, r = 0, g = 0, b = 0;
    switch (trimmed.size()) {
    case 3:
        // Multiplying by 17 repeats a hex digit: A is 10, and 170 is AA. The top digit needs no
        // mask because three digits never exceed FFF.
        r = (value >> 8) * 17;
        g = ((value >> 4) & 0xF) * 17;
        b = (value & 0xF) * 17;
        break;
    case 6:
        r = value >> 16;
        g = (value >> 8) & 0xFF;
        b = value & 0xFF;
        break;
    case 8:
        a = value >> 24;
        r = (value >> 16) & 0xFF;
        g = (value >> 8) & 0xFF;
        b = value & 0xFF;
        break;
    default:
        break;
    }
    return QColor::fromRgbF(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

QString ColorConversion::hexValue(const QColor& color)
{
    // An invalid colour is written as "#000000".
    const QColor rgb = color.isValid() ? color.toRgb() : QColor::fromRgbF(0, 0, 0, 0);
    return QLatin1Char('#') + twoDigits(rgb.redF()) + twoDigits(rgb.greenF()) + twoDigits(rgb.blueF());
}

bool ColorConversion::isDarkColor(const QColor& color, double luminanceThreshold)
{
    const QColor rgb = color.toRgb();
    // The weights add up to 1, so white gives about 1 and pure green 0.7152.
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luminance < luminanceThreshold;
}

} // namespace kit

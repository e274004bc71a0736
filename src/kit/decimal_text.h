#pragma once

#include <QString>

namespace kit {

// Locale-free number texts (std::to_chars), for the places where a format must not follow the
// machine's C locale.
class DecimalText {
public:
    // Fixed notation with the given number of decimals, rounded like "%.Nf".
    static QString fixed(double value, int decimals);
    // The shortest text that reads back as the same single-precision value, in fixed notation.
    static QString shortest(float value);
    // Whole digits grouped by three with the separator: 1234567 -> 1,234,567.
    static QString grouped(const QString& digits, QChar separator);
};

} // namespace kit

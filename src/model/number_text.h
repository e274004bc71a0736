#pragma once

#include <QString>

#include <optional>

namespace model {

// Number texts that never follow the machine's locale.
class NumberText {
public:
    // The shortest text that reads back as the same double, always with a fraction digit
    // (145.0, -37.8136); exponent form below 1e-4 and from 2^53 in size (1e-05, 1e+16).
    static QString shortest(double value);
    // The same for a single-precision value (1.1, not 1.100000023841858); exponent form below 1e-4
    // and from 2^24 in size.
    static QString shortestSingle(float value);
    // Fixed decimals as "%.Nf" writes them in the C locale (round half to even on the exact value);
    // decimals are kept within 0 to 40, and "nan", "inf" and "-inf" stand for what is not finite.
    static QString fixed(double value, int decimals);
    // Whole digits grouped by three with the separator, a leading sign kept: -1234567 -> -1,234,567.
    static QString grouped(const QString& digits, QChar separator);
    // A whole text as a decimal number (an optional sign, digits, point, exponent, "inf", "nan");
    // no blanks around it.
    static std::optional<double> parseDouble(QStringView text);
};

} // namespace model

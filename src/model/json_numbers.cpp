/*
 * Copies JSON bytes in one pass with two states, inside and outside a string. Outside strings, a
 * run of number characters is cut out as a token and std::from_chars judges whether it fits; other
 * bytes go through untouched, so malformed JSON is left for the parser to refuse.
 */
#include "model/json_numbers.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace model::json {

namespace {

bool isNumberStart(char c)
{
    return c == '-' || (c >= '0' && c <= '9');
}
bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

bool rewriteOutOfRangeNumbers(QByteArrayView bytes, std::string& out)
{
    out.clear();
    out.reserve(size_t(bytes.size()) + 64);
    bool changed = false;
    bool inString = false;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char c = *p;
        if (inString) {
            out.push_back(c);
            // An escape is copied as a pair, so the quote in \" does not end the string and expose
            // later digits to rewriting.
            if (c == '\\' && p + 1 < end) {
                out.push_back(p[1]);
                p += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            ++p;
            continue;
        }
        if (c == '"') {
            inString = true;
            out.push_back(c);
            ++p;
            continue;
        }
        if (!isNumberStart(c)) {
            out.push_back(c);
            ++p;
            continue;
        }
        const char* start = p;
        // Takes at least one character, since what isNumberStart accepts isNumberChar accepts too,
        // so the outer loop moves on.
        while (p < end && isNumberChar(*p))
            ++p;
        const std::string_view token(start, size_t(p - start));
        const bool integral = token.find_first_of(".eE") == std::string_view::npos;
        if (integral) {
            long long asSigned;
            unsigned long long asUnsigned;
            // 18446744073709551615 fails as signed but fits unsigned and stays;
            // 18446744073709551616 fits neither and gains ".0".
            const bool fits =
                std::from_chars(token.data(), token.data() + token.size(), asSigned).ec == std::errc() ||
                std::from_chars(token.data(), token.data() + token.size(), asUnsigned).ec == std::errc();
            out.append(token);
            if (!fits) {
                out.append(".0");
                changed = true;
            }
            continue;
        }
        double value;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Overflow saturates; underflow reads as zero.
            const bool negative = token.front() == '-';
            const auto exponent = token.find_first_of("eE");
            // The sign after the exponent letter tells the two cases apart: 1e-400 becomes 0.0,
            // -1e400 becomes -1.7976931348623157e308. The size check covers a token that ends at
            // the letter.
            const bool tiny = exponent != std::string_view::npos && token.size() > exponent + 1 &&
                              token[exponent + 1] == '-';
            out.append(tiny ? (negative ? "-0.0" : "0.0")
                            : (negative ? "-1.7976931348623157e308" : "1.7976931348623157e308"));
            changed = true;
        } else {
            out.append(token);
        }
    }
    return changed;
}

} // namespace model::json

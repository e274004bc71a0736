/*
 * Formats a double through std::to_chars, which ignores the locale and writes no terminator.
 */
#include "map/coordinate_text.h"

#include <charconv>

namespace map {

QString coordinateText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace map

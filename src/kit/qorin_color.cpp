/*
 * Supplies fixed colours from hex text, the same in light and dark appearance.
 */
#include "kit/qorin_color.h"

#include "kit/color_conversion.h"

namespace kit {

DynamicColor QorinColor::frenchPink()
{
    return DynamicColor::fixed(ColorConversion::fromHex(u"FF70A0"));
}

DynamicColor QorinColor::welcomeBackground()
{
    return DynamicColor::fixed(ColorConversion::fromHex(u"1A3FA8"));
}

} // namespace kit

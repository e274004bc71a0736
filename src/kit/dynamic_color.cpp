/*
 * Scales the opacity of both colours of a pair on copies, leaving the original pair unchanged.
 */
#include "kit/dynamic_color.h"

namespace kit {

namespace {

QColor scaled(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

} // namespace

DynamicColor DynamicColor::withOpacity(double factor) const
{
    return {scaled(light, factor), scaled(dark, factor)};
}

} // namespace kit

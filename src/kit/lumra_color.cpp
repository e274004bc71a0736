/*
 * Supplies the colours of the views, each built anew when its function is called. A colour comes
 * by one of two paths: hex turns a fixed text into a DynamicColor and applies an opacity, while
 * asset looks a name up in ColorCatalog and falls back to the colour its caller passes. No state
 * is kept here, so the functions may be called in any order.
 */
#include "kit/lumra_color.h"

#include "kit/color_catalog.h"
#include "kit/color_conversion.h"
#include "kit/system_color.h"

namespace kit {

namespace {

DynamicColor hex(const char16_t* text, double opacity = 1.0)
{
    return DynamicColor::fixed(ColorConversion::fromHex(QStringView(text))).withOpacity(opacity);
}

DynamicColor asset(const char* name, const DynamicColor& fallback)
{
    // The fallback is an argument, so it is built on each call, even when the catalogue has the
    // name.
    return ColorCatalog::named(QString::fromLatin1(name)).value_or(fallback);
}

} // namespace

// Fixed values need no cache; the named ones are read from the catalogue, itself loaded once.
DynamicColor LumraColor::Favourite::nickname()
{
    return hex(u"#515E80", 0.6);
}
DynamicColor LumraColor::Favourite::deleteFavouriteBtnColor()
{
    return hex(u"#A93058");
}
DynamicColor LumraColor::Favourite::lineSeparateColor()
{
    return hex(u"#DEDEDE");
}
DynamicColor LumraColor::Favourite::favoritedColor()
{
    return hex(u"#E7B258");
}
DynamicColor LumraColor::Favourite::unFavoritedColor()
{
    return hex(u"#A4ACBF");
}

DynamicColor LumraColor::ParkingDetail::activeLinkColor()
{
    return asset("VESKAHighlightLinkColor", hex(u"#426FE1"));
}
DynamicColor LumraColor::ParkingDetail::myRateBgColor()
{
    return hex(u"#C4DDFF", 0.57);
}
DynamicColor LumraColor::ParkingDetail::lineSeperator()
{
    return hex(u"#D2D5DF");
}

DynamicColor LumraColor::Parking::lineSeparateColor()
{
    return hex(u"#D2D5DF");
}
DynamicColor LumraColor::Parking::noParkingInAreaBackgroundColor()
{
    return hex(u"#E8EAEE");
}
DynamicColor LumraColor::Parking::secondaryTextColor()
{
    return asset("ParkingSecondaryTextColor", SystemColor::gray());
}
DynamicColor LumraColor::Parking::normalTextColor()
{
    return asset("Color_1C2F5E", SystemColor::black());
}
DynamicColor LumraColor::Parking::pulseColor()
{
    // Without this catalogue entry the pulse is black, whereas activeLinkColor falls back to a
    // fixed hexadecimal value.
    return asset("Color_426FE1", SystemColor::black());
}

} // namespace kit

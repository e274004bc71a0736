#pragma once

#include "kit/dynamic_color.h"

namespace kit {

// Colours of the declarative views: fixed hexadecimal values and a few named sets.
struct LumraColor {
    struct Favourite {
        static DynamicColor nickname();
        static DynamicColor deleteFavouriteBtnColor();
        static DynamicColor lineSeparateColor();
        static DynamicColor favoritedColor();
        static DynamicColor unFavoritedColor();
    };
    struct ParkingDetail {
        // The "vesk" link colour in every edition, else "#426FE1".
        static DynamicColor activeLinkColor();
        static DynamicColor myRateBgColor();
        static DynamicColor lineSeperator();
    };
    struct Parking {
        static DynamicColor lineSeparateColor();
        static DynamicColor noParkingInAreaBackgroundColor();
        static DynamicColor secondaryTextColor();
        static DynamicColor normalTextColor();
        static DynamicColor pulseColor();
    };
};

} // namespace kit

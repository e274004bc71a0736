/*
 * Picks a pin by favourite kind in a single switch and pairs each image with a text name, so the
 * two must be changed together.
 */
#include "map/pin_image_for_favourite_type.h"

#include "kit/lumra_ui_image.h"

namespace map {

mapkit::PointAnnotation::Picture pinImageForFavouriteType(FavouriteType type)
{
    using Favourite = kit::LumraUIImage::Map::Favourite;
    // Without a default label, compilers that check enum switches can report a kind not listed;
    // such a value gets the custom-address pin below.
    switch (type) {
    case FavouriteType::home:
        return {Favourite::fav_pin_home_ic_highlighted(), QStringLiteral("fav_pin_home_ic_highlighted")};
    case FavouriteType::work:
        return {Favourite::fav_pin_work_ic_highlighted(), QStringLiteral("fav_pin_work_ic_highlighted")};
    case FavouriteType::education:
        return {Favourite::fav_pin_school_ic_highlighted(), QStringLiteral("fav_pin_school_ic_highlighted")};
    case FavouriteType::other:
    case FavouriteType::public_transport:
        break;
    }
    return {Favourite::fav_pin_custom_address_ic_highlighted(),
            QStringLiteral("fav_pin_custom_address_ic_highlighted")};
}

} // namespace map

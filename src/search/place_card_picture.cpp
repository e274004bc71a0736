/*
 * Chooses a place card's icon by the result's run-time type, so a favourite is recognised even
 * when it is passed as a plain search result.
 */
#include "search/place_card_picture.h"

#include "kit/lumra_image.h"
#include "model/favourite_item.h"

namespace search {

QUrl PlaceCardPicture::displayPinIcon(const model::LocationSearchResult* result)
{
    using Favourite = kit::LumraImage::Favourite;
    // The cast yields null for a null result as well as for a place that is not a favourite, so
    // both end at the dropped-pin picture.
    if (const auto* favourite = dynamic_cast<const model::FavouriteItem*>(result)) {
        switch (favourite->type()) {
        case model::FavouriteType::home:
            return Favourite::fav_home_ic().url();
        case model::FavouriteType::work:
            return Favourite::fav_work_ic().url();
        case model::FavouriteType::education:
            return Favourite::fav_school_ic().url();
        case model::FavouriteType::other:
        case model::FavouriteType::public_transport:
            return Favourite::fav_other_address_ic().url();
        }
    }
    return kit::LumraImage::Map::FindOfMap::drop_pin_ic().url();
}

} // namespace search

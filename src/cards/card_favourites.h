#pragma once

#include "cards/favourite_stop_details_store.h"
#include "map/favourites_source.h"
#include "model/favourite_item.h"

#include <QList>

#include <memory>

namespace cards {

// What the card coordinator reads of the user's favourites: the map's view of them (places and stops)
// and one details store per favourite stop. The favourites store implements it; this base has none,
// for a root that has no favourites store yet.
class CardFavourites : public map::FavouritesSource {
public:
    using FavouriteStopDetailsStorePtr = std::shared_ptr<FavouriteStopDetailsStore>;

    virtual QList<FavouriteStopDetailsStorePtr> favouritePOIItemsStore() const { return {}; }
    // The favourite places themselves, in the same order as favouriteItems().
    virtual QList<model::FavouriteItem> favouritePlaceItems() const { return {}; }
};

} // namespace cards

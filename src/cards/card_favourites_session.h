#pragma once

#include "backend/backend_error.h"
#include "cards/card_favourites.h"
#include "map/favourite_place.h"
#include "model/point_of_interest.h"
#include "rx/completion.h"
#include "rx/publisher.h"

#include <QList>

namespace cards {

// What the card coordinator does with the favourites as the user signs in and out: it fetches them for
// a signed-in user and drops them for nobody. The favourites store implements it; this base holds none
// and its fetch never answers, for a root that has no favourites store yet.
class CardFavouritesSession : public CardFavourites {
public:
    using FetchPublisher = rx::Publisher<rx::Unit, backend::BackendError>;

    // Already running when returned: sends one value once the fetched favourites are in the three lists,
    // or fails.
    virtual FetchPublisher fetchFavouritesFromServer() { return {}; }

    virtual void setFavouriteItems(const QList<map::FavouritePlace>&) {}
    virtual void setFavouritePOIItems(const QList<model::PointOfInterest>&) {}
    virtual void setFavouritePOIItemsStore(const QList<FavouriteStopDetailsStorePtr>&) {}
};

} // namespace cards

#pragma once

#include "map/favourite_place.h"
#include "model/point_of_interest.h"

#include <QList>

namespace map {

// What the map reads of the user's favourites: the places, in the user's order, and the stops, matched
// by id. The favourites store implements it; this base has none, for a root that has no store yet.
class FavouritesSource {
public:
    virtual ~FavouritesSource() = default;

    virtual QList<FavouritePlace> favouriteItems() const { return {}; }
    virtual QList<model::PointOfInterest> favouritePOIItems() const { return {}; }
};

} // namespace map

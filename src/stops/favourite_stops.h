#pragma once

#include <QString>

namespace stops {

// What the stop card needs of the user's favourites; the favourites store implements it.
class FavouriteStops {
public:
    virtual ~FavouriteStops() = default;

    // True when the user's favourite stops hold a stop with this id.
    virtual bool isPOIFavourited(const QString& pointOfInterestId) const = 0;

    // No stop is a favourite: for a process without a favourites store.
    static const FavouriteStops& none();
};

} // namespace stops

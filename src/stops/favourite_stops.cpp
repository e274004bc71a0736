/*
 * Provides one stateless, shared object that answers false for every stop id, created on first
 * use.
 */
#include "stops/favourite_stops.h"

namespace stops {

namespace {

class NoFavouriteStops final : public FavouriteStops {
public:
    bool isPOIFavourited(const QString&) const override { return false; }
};

} // namespace

const FavouriteStops& FavouriteStops::none()
{
    static const NoFavouriteStops none;
    return none;
}

} // namespace stops

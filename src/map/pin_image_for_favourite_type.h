#pragma once

#include "map/favourite_place.h"
#include "mapkit/point_annotation.h"

namespace map {

// The highlighted pin of a favourite kind, named as its asset ("fav_pin_home_ic_highlighted"); other
// and public transport share the custom-address pin. The name is the same in every edition.
mapkit::PointAnnotation::Picture pinImageForFavouriteType(FavouriteType type);

} // namespace map

#pragma once

#include "map/poi_parking_annotation.h"
#include "model/location_search_result.h"
#include "parking/parking_eta_info.h"

#include <memory>

namespace parking {

// The selected car park's line on its card: measured on foot from the place chosen on the map when there
// is one, else by car from the user when the user's position is known; with the stay's price there.
ParkingETAInfo makeParkingDistanceInfo(const std::shared_ptr<const model::LocationSearchResult>& chosenPlace,
                                       const map::POIParkingAnnotationPtr& carPark, bool isUserLocated);

} // namespace parking

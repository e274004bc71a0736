/*
 * Builds a new store on each call and reads none of its arguments, so no two cards share one and
 * nothing passed in is kept.
 */
#include "app/placeholders/placeholder_parking_details_store_factory.h"

#include "app/placeholders/placeholder_parking_details_store.h"

namespace app {

std::shared_ptr<cards::ParkingDetailsStore>
PlaceholderParkingDetailsStoreFactory::makeStore(const QString&, model::POIParkingType, const QString&,
                                                 map::ParkingTimeStore&, const LocationSearchResultPtr&)
{
    return std::make_shared<PlaceholderParkingDetailsStore>();
}

} // namespace app

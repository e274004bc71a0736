/*
 * Ties one map's data sources and configuration, held by reference and so bound to outlive the
 * store, to the parking and offer stores it adopts.
 */
#include "shell/map_screen/map_store.h"

namespace shell {

MapStore::MapStore(backend::MapDataSource& dataSource,
                   backend::UserLocationDataSource& usersLocationDataSource,
                   backend::LaunchConfigurationStore& configuration, MapStoreType mapType,
                   ParkingTimeStore* parkingTimeStore, OfferDiscountStore* offerDiscountStore,
                   QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_configuration(configuration)
    , m_mapType(mapType)
    , m_parkingTimeStore(parkingTimeStore)
    , m_offerDiscountStore(offerDiscountStore)
{
    // As children the two stores are deleted with this one; neither pointer may be null.
    parkingTimeStore->setParent(this);
    offerDiscountStore->setParent(this);
}

} // namespace shell

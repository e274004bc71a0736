#pragma once

#include "shell/map_screen/map_store_type.h"
#include "shell/map_screen/offer_discount_store.h"
#include "shell/map_screen/parking_time_store.h"

#include <QObject>

namespace backend {
class LaunchConfigurationStore;
class MapDataSource;
class UserLocationDataSource;
} // namespace backend

namespace shell {

// The state of one map, in the form the root needs while the map screen is empty: its sources, its
// style type, and the parking stay and offers it owns.
class MapStore : public QObject {
    Q_OBJECT

public:
    // Takes ownership of the two stores.
    MapStore(backend::MapDataSource& dataSource, backend::UserLocationDataSource& usersLocationDataSource,
             backend::LaunchConfigurationStore& configuration, MapStoreType mapType,
             ParkingTimeStore* parkingTimeStore, OfferDiscountStore* offerDiscountStore,
             QObject* parent = nullptr);

    backend::MapDataSource& dataSource() const { return m_dataSource; }
    backend::UserLocationDataSource& usersLocationDataSource() const { return m_usersLocationDataSource; }
    backend::LaunchConfigurationStore& configuration() const { return m_configuration; }
    MapStoreType mapType() const { return m_mapType; }
    ParkingTimeStore& parkingTimeStore() const { return *m_parkingTimeStore; }
    OfferDiscountStore& offerDiscountStore() const { return *m_offerDiscountStore; }

private:
    backend::MapDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    backend::LaunchConfigurationStore& m_configuration;
    MapStoreType m_mapType;
    ParkingTimeStore* m_parkingTimeStore;
    OfferDiscountStore* m_offerDiscountStore;
};

} // namespace shell

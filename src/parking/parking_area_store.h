#pragma once

#include "backend/map_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/parking_query.h"
#include "map/map_area.h"
#include "map/poi_parking_annotation.h"
#include "parking/parking_filter_store.h"
#include "parking/parking_time_store.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace parking {

// The parking of the area the map shows: the query of each region the map publishes, for the stay and
// the filter, the off-street car parks in the filter's order and the no-parking notice. It hands the
// markers to the map's layers, which keep the open car park's marker fresh. The stay is read once per
// query.
class ParkingAreaStore : public QObject, public rx::ObservableObject, public cards::ParkingQuery {
    Q_OBJECT

public:
    using ParkingList = map::MapArea::ParkingList;
    using OptionalParkingList = map::MapArea::OptionalParkingList;

    // The off-street car parks of the last answer, in the filter's sort order.
    RX_PUBLISHED(OptionalParkingList, pOIAreaOffstreetParkingAnnotations,
                 setPOIAreaOffstreetParkingAnnotations)
    // The parking filter of the query and the off-street order; replaced by updateParkingFilter().
    RX_PUBLISHED(std::shared_ptr<parking::ParkingFilterStore>, filterParkingState, setFilterParkingState,
                 std::make_shared<parking::ParkingFilterStore>())
    // The last answer was empty: the dashboard's no-parking notice.
    RX_PROPERTY(bool, showNoParkingThisArea, setShowNoParkingThisArea, false)

public:
    // Queries the map's published regions and follows its recentring and the stay's presets. The sources
    // and the stay must outlive it.
    ParkingAreaStore(map::MapArea& mapArea, backend::MapDataSource& dataSource,
                     backend::UserLocationDataSource& usersLocationDataSource,
                     parking::ParkingTimeStore& stay, QObject* parent = nullptr);
    ~ParkingAreaStore() override;

    // The planned stay the queries are for.
    parking::ParkingTimeStore& parkingTimeStore() const { return m_stay; }

    // Queries the parking of a region for the stay; an open car-park card holds it unless forced.
    void fetchPointsOfInterestParking(const model::MapRegion& region, bool shouldUseUserPosition,
                                      bool forceReload);
    void retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload) override;
    void resortParking() override;
    // Adopts a filter from the side menu when its kinds or height differ, and queries again.
    void updateParkingFilter(const std::shared_ptr<parking::ParkingFilterStore>& filter);

private:
    void receiveParking(const ParkingList& list, bool nearby);
    void receiveTooLarge();
    ParkingList sortParking(const ParkingList& list) const;

    // The map, while it lives.
    map::MapArea* liveMap() const { return m_mapObject ? &m_map : nullptr; }

    map::MapArea& m_map;
    QPointer<QObject> m_mapObject;
    backend::MapDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    parking::ParkingTimeStore& m_stay;
    bool m_onInitialParkingFetching = false;
    rx::CancellableSet m_cancellables;
    rx::Cancellable m_fetchPOIParkingCancellable;
};

} // namespace parking

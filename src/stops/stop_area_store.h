#pragma once

#include "backend/map_data_source.h"
#include "map/map_store.h"
#include "map/point_of_interest_annotation.h"
#include "model/map_region.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>

namespace stops {

// The stops of the area the map shows: the query of each region the map store publishes under public
// transport, widened by the configured padding, whose stops it hands to the map store to draw. A new
// region cancels the query still running. Loading and failure are the map's, which its overlay shows.
class StopAreaStore : public QObject {
    Q_OBJECT

public:
    // Queries the map store's published stop regions. The map store and the source must outlive it.
    StopAreaStore(map::MapStore& mapStore, backend::MapDataSource& dataSource, QObject* parent = nullptr);
    ~StopAreaStore() override;

    // Queries the stops of a region and hands them to the map.
    void fetchPointsOfInterest(const model::MapRegion& region);
    // The stop query for the map's current region, if any.
    void retryFetchPointsOfInterest();

private:
    void receiveStops(const QList<map::PointOfInterestAnnotationPtr>& stops);

    QPointer<map::MapStore> m_map;
    backend::MapDataSource& m_dataSource;
    rx::Cancellable m_regions;
    rx::Cancellable m_fetchPointsOfInterestCancellable;
};

} // namespace stops

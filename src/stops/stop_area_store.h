#pragma once

#include "backend/map_data_source.h"
#include "map/map_area.h"
#include "map/point_of_interest_annotation.h"
#include "model/map_region.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>

namespace stops {

// The stops of the area the map shows: the query of each region the map publishes under public
// transport, widened by the configured padding, whose stops it hands to the map to draw. A new
// region cancels the query still running. Loading and failure are the map's, which its overlay shows.
class StopAreaStore : public QObject {
    Q_OBJECT

public:
    // Queries the map's published stop regions. The source must outlive it.
    StopAreaStore(map::MapArea& mapArea, backend::MapDataSource& dataSource, QObject* parent = nullptr);
    ~StopAreaStore() override;

    // Queries the stops of a region and hands them to the map.
    void fetchPointsOfInterest(const model::MapRegion& region);
    // The stop query for the map's current region, if any.
    void retryFetchPointsOfInterest();

private:
    void receiveStops(const QList<map::PointOfInterestAnnotationPtr>& stops);

    // The map, while it lives.
    map::MapArea* liveMap() const { return m_mapObject ? &m_map : nullptr; }

    map::MapArea& m_map;
    QPointer<QObject> m_mapObject;
    backend::MapDataSource& m_dataSource;
    rx::Cancellable m_regions;
    rx::Cancellable m_fetchPointsOfInterestCancellable;
};

} // namespace stops

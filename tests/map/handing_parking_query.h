/*
 * Fetches parking for a map region from a data source and hands the result to the store. The
 * constructor registers the object with the store and the destructor removes it, so both the store
 * and the data source must outlive it. A fetch first announces the region to the store, then asks
 * for a stay of thirty minutes, and passes the markers or the failure on through the main
 * scheduler.
 */
#pragma once

#include "backend/map_data_source.h"
#include "kit/lumra_date_formatters.h"
#include "map/map_store.h"
#include "map/parking_query.h"
#include "map/poi_parking_annotation.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QDateTime>
#include <QUrl>

namespace maptest {

// The parking side as the map's own tests need it: the region's parking for a half-hour stay from
// now, handed to the store as the app's area store hands it.
class HandingParkingQuery final : public map::ParkingQuery {
public:
    HandingParkingQuery(map::MapStore& store, backend::MapDataSource& data)
        : m_store(store)
        , m_data(data)
    {
        m_store.setParkingQuery(this);
    }
    ~HandingParkingQuery() override { m_store.setParkingQuery(nullptr); }

    void fetchPointsOfInterestParking(const model::MapRegion& region, bool, bool) override
    {
        m_store.beginParkingQuery(region);
        // Read once and captured below, so the query and the markers describe the same stay even
        // if the answer comes later; only the last argument of the conversion reads the clock
        // again.
        const QDateTime start = m_store.clock().now();
        const QTimeZone zone = m_store.clock().timeZone();
        // Copied because the region is a reference that need not live until the answer.
        const QList<QPointF> polygon = region.visiblePolygon;
        const auto& bounds = region.visibleCoordinateBounds;
        // Zoom levels below 10.5 are raised to it: 8 is sent as 10.5, while 14 stays 14.
        m_answer = m_data
                       .fetchPOIParking(requestTime(start, zone), requestTime(start.addSecs(30 * 60), zone),
                                        region.centerCoordinate.latitude, region.centerCoordinate.longitude,
                                        -1, backend::LumraApi::Bounds{bounds.ne, bounds.sw},
                                        std::max(10.5, region.zoomLevel), 0)
                       .receiveOn(rx::Scheduler::main())
                       .sink(
                           [this, polygon, start](const model::ParkingAnswer& answer) {
                               m_store.receiveParking(
                                   map::POIParkingAnnotation::pOIParkingFromData(
                                       answer, polygon, start, start.addSecs(30 * 60), m_store.clock().now()),
                                   false);
                           },
                           [this](const rx::Completion<backend::BackendError>& completion) {
                               if (completion.isFailure())
                                   m_store.receiveFailure(completion.error());
                           });
    }
    void retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload) override
    {
        // Without a region there is nothing to ask for, and the call does nothing.
        if (const auto region = m_store.mapRegion())
            fetchPointsOfInterestParking(*region, shouldUseUserPosition, forceReload);
    }
    void resortParking() override {}

private:
    // As the app writes a stay's ends in a query.
    static QString requestTime(const QDateTime& date, const QTimeZone& zone)
    {
        const QString text = kit::LumraDateFormatters::API::requestOut(zone).string(date);
        // A plus sign is not among the characters left as they are, so an offset of "+10:00"
        // becomes "%2b10:00". Only this escape is put in lower case.
        return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*,-./:;=?@_~"))
            .replace(QStringLiteral("%2B"), QStringLiteral("%2b"));
    }

    map::MapStore& m_store;
    backend::MapDataSource& m_data;
    rx::Cancellable m_answer;
};

} // namespace maptest

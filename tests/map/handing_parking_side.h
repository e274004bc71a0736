#pragma once

#include "backend/map_data_source.h"
#include "kit/lumra_date_formatters.h"
#include "map/map_store.h"
#include "map/poi_parking_annotation.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QDateTime>
#include <QUrl>

namespace maptest {

// The parking side as the map's own tests need it: the parking of each region the store publishes, for
// a half-hour stay from now, handed to the store as the app's area store hands it.
class HandingParkingSide final {
public:
    HandingParkingSide(map::MapStore& store, backend::MapDataSource& data)
        : m_store(store)
        , m_data(data)
    {
        m_regions = m_store.parkingRegionPublisher().publisher().sink(
            [this](const model::MapRegion& region) { query(region); });
    }

    void query(const model::MapRegion& region)
    {
        m_store.beginRegionQuery(region);
        const QDateTime start = m_store.clock().now();
        const QTimeZone zone = m_store.clock().timeZone();
        const QList<QPointF> polygon = region.visiblePolygon;
        const auto& bounds = region.visibleCoordinateBounds;
        m_answer = m_data
                       .fetchPOIParking(requestTime(start, zone), requestTime(start.addSecs(30 * 60), zone),
                                        region.centerCoordinate.latitude, region.centerCoordinate.longitude,
                                        -1, backend::LumraApi::Bounds{bounds.ne, bounds.sw},
                                        std::max(10.5, region.zoomLevel), 0)
                       .receiveOn(rx::Scheduler::main())
                       .sink(
                           [this, polygon, start](const model::ParkingAnswer& answer) {
                               hand(map::POIParkingAnnotation::pOIParkingFromData(
                                   answer, polygon, start, start.addSecs(30 * 60), m_store.clock().now()));
                           },
                           [this](const rx::Completion<backend::BackendError>& completion) {
                               if (completion.isFailure())
                                   m_store.receiveFailure(completion.error());
                           });
    }
    // The region the map shows now, if any.
    void retry()
    {
        if (const auto region = m_store.mapRegion())
            query(*region);
    }

private:
    // The markers for the layers; the open car park becomes its fresh marker. Never an answer around the
    // user: the nearest car park is not brought into view.
    void hand(const map::MapStore::ParkingList& list)
    {
        static_cast<map::MapArea&>(m_store).receiveParking(list, false);
    }

    // As the app writes a stay's ends in a query.
    static QString requestTime(const QDateTime& date, const QTimeZone& zone)
    {
        const QString text = kit::LumraDateFormatters::API::requestOut(zone).string(date);
        return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*,-./:;=?@_~"))
            .replace(QStringLiteral("%2B"), QStringLiteral("%2b"));
    }

    map::MapStore& m_store;
    backend::MapDataSource& m_data;
    rx::Cancellable m_answer;
    rx::Cancellable m_regions;
};

} // namespace maptest

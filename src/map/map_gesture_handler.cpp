#include "map/map_gesture_handler.h"

#include "backend/analytics_use_case.h"
#include "map/map_store.h"
#include "map/parking_kind.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QJsonDocument>
#include <QPointer>

namespace map {

namespace {

using Event = backend::AnalyticsConstants::FirebaseEvent;

const QString stopSource = QStringLiteral("POIShapeSourceIdentifier");
const QString parkingSource = QStringLiteral("POIShapeSourceParkingIdentifier");
const QString onStreetSource = QStringLiteral("MyOnStreetSourceIdentifier");
const QString onStreetKey = QStringLiteral("onstreet_");

Event stopEvent(model::PointOfInterestType type)
{
    using T = model::PointOfInterestType;
    switch (type) {
    case T::train_station:
        return Event::train_poi_tapped;
    case T::tram_stop:
        return Event::tram_poi_tapped;
    case T::bus_stop:
        return Event::bus_poi_tapped;
    case T::ferry_stop:
        return Event::ferry_poi_tapped;
    case T::night_bus_stop:
        return Event::night_bus_poi_tapped;
    case T::vline_station:
        return Event::vline_station_poi_tapped;
    }
    return Event::bus_poi_tapped;
}

void capture(const MapStore& store, Event event)
{
    store.analytics().captureFirebaseEvent(event);
}

bool hasRoutes(const MapStore* store)
{
    return store && store->polylineRoutes() && !store->polylineRoutes()->isEmpty();
}

// The first marker of the list whose point annotation has the id.
template <class Ptr>
Ptr firstWithId(const QList<Ptr>& markers, const QString& id)
{
    for (const Ptr& marker : markers)
        if (marker && marker->pointAnnotation().id() == id)
            return marker;
    return nullptr;
}

QString describe(const mapkit::QueriedFeature& feature)
{
    const QString identifier =
        feature.identifier.isString()   ? platform::Console::escaped(feature.identifier.toString())
        : feature.identifier.isDouble() ? platform::Console::text(feature.identifier.toDouble())
                                        : QStringLiteral("nil");
    return QStringLiteral("Feature(source: %1, layer: %2, identifier: %3, properties: %4)")
        .arg(feature.sourceId, feature.layerId, identifier,
             platform::Console::withHiddenEscaped(
                 QString::fromUtf8(QJsonDocument(feature.properties).toJson(QJsonDocument::Compact))));
}

QString describe(const mapkit::LatLng& c)
{
    return QStringLiteral("LatLng(latitude: %1, longitude: %2)")
        .arg(platform::Console::text(c.latitude), platform::Console::text(c.longitude));
}

} // namespace

MapGestureHandler::MapGestureHandler(MapGestureHost& host, QObject* owner)
    : m_controller(host)
    , m_owner(owner)
{
}

void MapGestureHandler::attach(mapkit::MapEngine& mapView)
{
    QObject* owner = m_owner.data();
    mapView.onGestureEnded(owner, [this](const mapkit::GestureEvent& gesture) {
        if (gesture.type == mapkit::GestureType::SingleTap)
            handleMapTapped(gesture.point, gesture.only);
    });
    mapView.onLongPress(
        owner, [this](mapkit::LongPressState state, QPointF point) { handleMapLongPressed(state, point); });
}

void MapGestureHandler::attach(mapkit::PointAnnotationManager& manager)
{
    const QPointer<QObject> weak = m_owner;
    manager.setTapHandler([weak, this](mapkit::PointAnnotationManager& tappedManager,
                                       const QList<mapkit::PointAnnotation>& annotations) {
        if (weak)
            annotationManagerDidDetectTappedAnnotations(tappedManager, annotations);
    });
}

void MapGestureHandler::annotationManagerDidDetectTappedAnnotations(
    const mapkit::PointAnnotationManager& manager, const QList<mapkit::PointAnnotation>& annotations)
{
    MapStore* store = m_controller.store();
    if (hasRoutes(store) || !store || annotations.isEmpty())
        return;
    const QString id = annotations.first().id();
    const MapDrawingHost::AnnotationManagers& managers = m_controller.annotationManagers();
    if (&manager == managers.pointAnnotationManager) {
        const auto stop =
            firstWithId(store->pointAnnotations().value_or(QList<PointOfInterestAnnotationPtr>()), id);
        if (!stop)
            return;
        if (auto* subject = m_controller.selectedPointOfInterestAnnotation())
            subject->send(stop);
        capture(*store, stopEvent(stop->type()));
    } else if (&manager == managers.favouriteItemAnnotationManager) {
        const auto favourite = firstWithId(store->favouriteItemsAnnotations(), id);
        if (favourite)
            if (auto* subject = m_controller.selectedFavouriteItemAnnotation())
                subject->send(favourite);
    } else if (&manager == managers.pinOnMapAnnotationManager) {
        const auto pin = firstWithId(store->pins(), id);
        if (pin)
            if (auto* subject = m_controller.selectedPinOnMapAnnotation())
                subject->send(MapViewSubjects::PinSelection{pin, true});
    }
}

void MapGestureHandler::handleMapTapped(QPointF point, const std::optional<mapkit::FeatureRef>& only)
{
    if (!m_controller.hasMapView())
        return;
    const QPointer<QObject> weak = m_owner;
    m_controller.mapView().queryRenderedFeatures(
        point, kTapTolerance, [weak, this, only](mapkit::FeatureQueryResult result) {
            if (!weak)
                return;
            // A press on one marker opens that marker, not a street line or marker beside it.
            if (only)
                std::erase_if(result.features, [&only](const mapkit::QueriedFeature& f) {
                    return f.sourceId != only->sourceId || f.identifier != only->identifier;
                });
            handleTappedFeatures(result);
        });
}

void MapGestureHandler::handleTappedFeatures(const mapkit::FeatureQueryResult& result)
{
    if (!result.ok()) {
        platform::Console::print(QStringLiteral("Query error: ") + *result.error);
        return;
    }
    const auto& features = result.features;
    const auto found = std::find_if(features.begin(), features.end(), [](const mapkit::QueriedFeature& f) {
        return f.sourceId == stopSource || f.sourceId == parkingSource || f.sourceId == onStreetSource;
    });
    if (found == features.end())
        return;
    platform::Console::print(QStringLiteral("Tapped Feature : ") + describe(*found));

    MapStore* store = m_controller.store();
    if (!store)
        return;
    if (store->filterActive() == FilterPOIType::parking) {
        for (const mapkit::QueriedFeature& feature : features) {
            if (!feature.identifier.isString())
                continue;
            const QString identifier = feature.identifier.toString();
            if (!identifier.contains(QStringLiteral("onstreet")))
                continue;
            // Everything after the first key, so that an id which itself holds the key still resolves.
            const qsizetype at = identifier.indexOf(onStreetKey);
            if (at < 0)
                continue;
            if (const auto parking = getPOIParking(identifier.mid(at + onStreetKey.size()))) {
                if (auto* subject = m_controller.selectedPOIParkingAnnotation())
                    subject->send(parking);
                return;
            }
        }
    }

    const QJsonValue property = found->properties.value(QStringLiteral("property-identifier"));
    if (property.toString() != QStringLiteral("point_of_interest_parking_offstreet") ||
        !property.isString() || !found->identifier.isString())
        return;
    const QString identifier = found->identifier.toString();
    for (const auto& parking : store->pOIParkingAnnotations().value_or(MapStore::ParkingList())) {
        if (parking->reuseIdentifier() != identifier)
            continue;
        if (auto* subject = m_controller.selectedPOIParkingAnnotation())
            subject->send(parking);
        capture(*store, parkingKind(parking->type()).tapped);
        return;
    }
}

void MapGestureHandler::handleMapLongPressed(mapkit::LongPressState state, QPointF point)
{
    MapStore* store = m_controller.store();
    if (hasRoutes(store) || (store && !store->shouldAllowLongPress()))
        return;
    switch (state) {
    case mapkit::LongPressState::Began: {
        if (m_lastPinnedAnnotation || m_controller.isRegionChanging() || !m_controller.hasMapView())
            return;
        const mapkit::LatLng coordinate = m_controller.mapView().coordinateFor(point);
        platform::Console::print(QStringLiteral("tapCoordinate "), describe(coordinate));
        m_lastPinnedAnnotation = std::make_shared<PinOnMapAnnotation>(coordinate);
        if (auto* subject = m_controller.selectedPinOnMapAnnotation())
            subject->send(MapViewSubjects::PinSelection{m_lastPinnedAnnotation, false});
        return;
    }
    case mapkit::LongPressState::Ended:
    case mapkit::LongPressState::Cancelled: {
        if (const PinOnMapAnnotationPtr pin = std::exchange(m_lastPinnedAnnotation, nullptr)) {
            const QPointer<QObject> weak = m_owner;
            MapGestureHost* host = &m_controller;
            rx::Scheduler::main().post([weak, host, pin] {
                if (weak && host->hasMapView())
                    host->easeToCentre(pin->pointAnnotation().point, host->currentEdgeInset());
            });
        }
        return;
    }
    }
}

POIParkingAnnotationPtr MapGestureHandler::getPOIParking(const QString& pointId) const
{
    const MapStore* store = m_controller.store();
    if (!store || !store->pOIParkingAnnotations())
        return nullptr;
    for (const auto& parking : *store->pOIParkingAnnotations())
        if (parkingKind(parking->type()).shape == ParkingShape::lines && parking->pointID() == pointId)
            return parking;
    return nullptr;
}

} // namespace map

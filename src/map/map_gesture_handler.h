#pragma once

#include "map/map_drawing_host.h"
#include "map/map_view_subjects.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "mapkit/map_engine.h"
#include "mapkit/point_annotation_manager.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

namespace map {

// What the gesture handler needs of the view controller beyond drawing: whether it has a map yet,
// whether the first load is still under way, and the selection subjects (null when none was handed).
class MapGestureHost : public MapDrawingHost {
public:
    virtual bool hasMapView() const = 0;
    virtual bool isRegionChanging() const = 0;
    virtual MapViewSubjects::PointOfInterestSubject* selectedPointOfInterestAnnotation() const = 0;
    virtual MapViewSubjects::ParkingSubject* selectedPOIParkingAnnotation() const = 0;
    virtual MapViewSubjects::PinSubject* selectedPinOnMapAnnotation() const = 0;
    virtual MapViewSubjects::FavouriteItemSubject* selectedFavouriteItemAnnotation() const = 0;
};

// Turns touches on the journey-planner map into selections on the host's subjects:
// - a tap on a stop, favourite-place or pin marker (annotation taps);
// - a single tap anywhere, answered with a rendered-feature query for car parks and on-street
//   stretches (under the parking filter on-street stretches are tried first);
// - a long press, which drops a pin and eases to it when the finger lifts.
// While a journey's lines are drawn, annotation taps and long presses are ignored; map taps are not.
class MapGestureHandler {
public:
    // The owner (the host's QObject) ends the handler; late map answers do nothing once it is gone.
    MapGestureHandler(MapGestureHost& host, QObject* owner);

    // Makes the handler the map's single-tap and long-press delegate, for as long as the owner lives.
    void attach(mapkit::MapEngine& mapView);
    // Makes it the tap delegate of a manager (stops, favourite places, pins).
    void attach(mapkit::PointAnnotationManager& manager);

    void annotationManagerDidDetectTappedAnnotations(const mapkit::PointAnnotationManager& manager,
                                                     const QList<mapkit::PointAnnotation>& annotations);
    // The end of a single tap at a point of the map view.
    void handleMapTapped(QPointF point, const std::optional<mapkit::FeatureRef>& only = {});
    void handleMapLongPressed(mapkit::LongPressState state, QPointF point);

    // The on-street item of the store's parking with that id; none for an off-street one.
    POIParkingAnnotationPtr getPOIParking(const QString& pointId) const;
    // The pin of the long press under way.
    const PinOnMapAnnotationPtr& lastPinnedAnnotation() const { return m_lastPinnedAnnotation; }

    // How far from a feature a map tap may land and still hit it, in points.
    static constexpr double kTapTolerance = 4;

private:
    void handleTappedFeatures(const mapkit::FeatureQueryResult& result);

    MapGestureHost& m_controller;
    QPointer<QObject> m_owner;
    PinOnMapAnnotationPtr m_lastPinnedAnnotation;
};

} // namespace map

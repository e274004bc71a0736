#pragma once

#include "mapkit/map_engine.h"
#include "mapkit/point_annotation.h"
#include "model/map_region.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

// Camera helpers of the journey-planner map's view, used by the controller and its drawing components.
namespace map {

// The corners of a view rectangle as coordinates: ne the largest latitude and longitude of the four,
// sw the smallest (speed and accuracy -1).
model::MapRegion::Bounds visuableCoordinateBounds(const mapkit::MapEngine& mapView, const QRectF& rect);

// The rectangle's top-left, bottom-left, bottom-right and top-right corners as coordinates, each a
// point whose x is the latitude and y the longitude.
QList<QPointF> visibleCoordinatePolygon(const mapkit::MapEngine& mapView, const QRectF& rect);

// The smallest bounds holding every coordinate; the list must not be empty.
mapkit::CoordinateBounds boundsOf(const QList<mapkit::LatLng>& coordinates);

// Fits the camera to the bounds of the coordinates within the insets (none: no insets) at the bearing
// `direction`, pitch as it is: cancels running animations and eases there over 0.5 s with the curve.
// count and duration do not change the result. No coordinates: nothing.
void setVisibleCoordinates(mapkit::MapEngine& mapView, const QList<mapkit::LatLng>& coordinates, int count,
                           const std::optional<mapkit::EdgeInsets>& edgePadding, double direction,
                           double duration, mapkit::AnimationCurve animationTimingFunction);

// Fits the camera to the annotations' points within the insets, bearing and pitch as they are.
// Animated: cancels running animations and eases there over 0.5 s (ease-in-out), then calls the
// completion; otherwise jumps there and calls it at once.
void showAnnotations(mapkit::MapEngine& mapView, const QList<mapkit::PointAnnotation>& annotations,
                     const mapkit::EdgeInsets& edgePadding, bool animated,
                     std::function<void()> completionHandler = {});

} // namespace map

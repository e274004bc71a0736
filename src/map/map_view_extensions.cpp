/*
 * Turns view rectangles into coordinates and coordinate lists into camera moves, with the map
 * engine doing the projection and the fitting. The rectangle functions only read the engine, so
 * their results hold for the camera it has at the time of the call. The camera functions first ask
 * it for a fitting camera, then apply that one. Nothing is kept here between calls.
 */
#include "map/map_view_extensions.h"

#include <algorithm>

namespace map {

namespace {

model::Coordinate coordinate(const mapkit::LatLng& c)
{
    return model::Coordinate{c.latitude, c.longitude, -1, -1};
}

} // namespace

model::MapRegion::Bounds visuableCoordinateBounds(const mapkit::MapEngine& mapView, const QRectF& rect)
{
    // On a turned map any corner can be the northernmost or easternmost, so two opposite corners
    // would not be enough.
    const mapkit::LatLng corners[] = {
        mapView.coordinateFor(rect.topLeft()),
        mapView.coordinateFor(rect.topRight()),
        mapView.coordinateFor(rect.bottomLeft()),
        mapView.coordinateFor(rect.bottomRight()),
    };
    mapkit::LatLng ne = corners[0];
    mapkit::LatLng sw = corners[0];
    for (const mapkit::LatLng& c : corners) {
        ne.latitude = std::max(ne.latitude, c.latitude);
        ne.longitude = std::max(ne.longitude, c.longitude);
        sw.latitude = std::min(sw.latitude, c.latitude);
        sw.longitude = std::min(sw.longitude, c.longitude);
    }
    // Neither result need be a corner: (51.5, -0.2), (51.6, -0.1), (51.4, -0.1) and (51.5, 0.0)
    // give ne (51.6, 0.0) and sw (51.4, -0.2).
    return {coordinate(ne), coordinate(sw)};
}

QList<QPointF> visibleCoordinatePolygon(const mapkit::MapEngine& mapView, const QRectF& rect)
{
    QList<QPointF> polygon;
    // This order walks round the edge, so the outline does not cross itself; the first corner is
    // not repeated at the end.
    for (const QPointF& corner : {rect.topLeft(), rect.bottomLeft(), rect.bottomRight(), rect.topRight()}) {
        const mapkit::LatLng c = mapView.coordinateFor(corner);
        polygon.append(QPointF(c.latitude, c.longitude));
    }
    return polygon;
}

mapkit::CoordinateBounds boundsOf(const QList<mapkit::LatLng>& coordinates)
{
    // Seeding both corners from a real coordinate keeps zeros out of the result; a single
    // coordinate gives bounds of no extent.
    mapkit::CoordinateBounds bounds{coordinates.first(), coordinates.first()};
    for (const mapkit::LatLng& c : coordinates) {
        bounds.southWest.latitude = std::min(bounds.southWest.latitude, c.latitude);
        bounds.southWest.longitude = std::min(bounds.southWest.longitude, c.longitude);
        bounds.northEast.latitude = std::max(bounds.northEast.latitude, c.latitude);
        bounds.northEast.longitude = std::max(bounds.northEast.longitude, c.longitude);
    }
    return bounds;
}

void setVisibleCoordinates(mapkit::MapEngine& mapView, const QList<mapkit::LatLng>& coordinates, int count,
                           const std::optional<mapkit::EdgeInsets>& edgePadding, double direction,
                           double duration, mapkit::AnimationCurve animationTimingFunction)
{
    (void)count;
    (void)duration;
    // boundsOf() reads the first element, so an empty list must leave here; a running animation
    // then carries on.
    if (coordinates.isEmpty())
        return;
    const mapkit::CoordinateBounds bounds = boundsOf(coordinates);
    const mapkit::CameraOptions camera =
        mapView.cameraFor(bounds, edgePadding.value_or(mapkit::EdgeInsets{}), direction);
    mapView.cancelAnimations();
    mapView.easeTo(camera, mapkit::MapEngine::Duration(500), animationTimingFunction);
}

void showAnnotations(mapkit::MapEngine& mapView, const QList<mapkit::PointAnnotation>& annotations,
                     const mapkit::EdgeInsets& edgePadding, bool animated,
                     std::function<void()> completionHandler)
{
    QList<mapkit::LatLng> points;
    points.reserve(annotations.size());
    for (const mapkit::PointAnnotation& annotation : annotations)
        points.append(annotation.point);
    const mapkit::CameraOptions camera = mapView.cameraFor(points, edgePadding);
    if (animated) {
        mapView.cancelAnimations();
        // The callback ignores its bool, so the completion runs whichever value the engine passes.
        mapView.easeTo(camera, mapkit::MapEngine::Duration(500), mapkit::AnimationCurve::EaseInOut,
                       [completion = std::move(completionHandler)](bool) {
                           if (completion)
                               completion();
                       });
        // The completion has been moved into the callback, and going on would jump the camera to
        // its target.
        return;
    }
    mapView.setCamera(camera);
    if (completionHandler)
        completionHandler();
}

} // namespace map

#pragma once

#include "kit/dynamic_color.h"
#include "mapkit/map_types.h"
#include "mapkit/point_annotation.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace backend {
class LumraLocationManager;
}

namespace mapkit {
class MapEngine;
class PointAnnotationManager;
} // namespace mapkit

namespace map {

class MapStore;

// What the drawing components of the map (stops, parking, journey lines, pins) need of the view
// controller that hosts them: its map and the annotation managers it made on it, its store (held weakly: null
// once gone), the edge insets of its camera moves, its appearance, its location source and a few of its own
// operations.
class MapDrawingHost {
public:
    // The map's point-annotation managers, made when the map is set up with a store; each null before
    // then and once the map is gone.
    struct AnnotationManagers {
        mapkit::PointAnnotationManager* pinOnMapAnnotationManager = nullptr;
        mapkit::PointAnnotationManager* pointAnnotationManager = nullptr;
        mapkit::PointAnnotationManager* searchDestinationResultAnnotationManager = nullptr;
        mapkit::PointAnnotationManager* journeyRouteAnnotationManager = nullptr;
        mapkit::PointAnnotationManager* favouriteItemAnnotationManager = nullptr;
    };

    virtual ~MapDrawingHost() = default;

    virtual mapkit::MapEngine& mapView() = 0;
    virtual const AnnotationManagers& annotationManagers() const = 0;
    virtual MapStore* store() const = 0;
    // Keeps camera targets clear of the cards.
    virtual mapkit::EdgeInsets currentEdgeInset() const = 0;
    virtual kit::Appearance appearance() const = 0;
    // "", "_light" or "_dark": the suffix of appearance-dependent marker images.
    virtual QString userInterfaceStyleIdentifier() const = 0;
    // Loads the style the store names when it differs from the loaded one.
    virtual void refreshMapStyleFromStoreIfRequired() = 0;
    // Places the logo above the bottom card.
    virtual void adjustMapboxLogoPos() = 0;
    // Eases (0.5 s) to the camera that shows the bounds of the coordinates within the padding at the
    // given bearing; nothing for an empty list.
    virtual void setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates,
                                       const mapkit::EdgeInsets& padding, std::optional<double> direction,
                                       mapkit::AnimationCurve curve) = 0;
    // Shows the annotations' points within the padding: eased over 0.5 s when animated, else at once.
    virtual void showAnnotations(const QList<mapkit::PointAnnotation>& annotations,
                                 const mapkit::EdgeInsets& padding, bool animated,
                                 std::function<void()> completion = {}) = 0;
    // Cancels running camera animations, then eases over 0.5 s to centre the coordinate within the
    // insets, keeping zoom, bearing and pitch.
    virtual void easeToCentre(mapkit::LatLng coordinate, const mapkit::EdgeInsets& insets) = 0;
    // The app's location source; a host without one is a fatal error.
    virtual backend::LumraLocationManager& locationManager() const = 0;
};

} // namespace map

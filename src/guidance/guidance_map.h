#pragma once

#include "model/coordinate.h"

#include <QList>
#include <QString>

#include <optional>

namespace guidance {

// What the guidance engine asks of the guidance map's controller: the camera, the position marker
// ("current-location-custom"), the travelled line and the foreground position feed.
class GuidanceMap {
public:
    struct CameraEase {
        model::Coordinate center;
        double topInset = 0; // points; the other insets are 0
        double zoom = 0;
        double bearing = 0;
        double pitch = 0;
        int durationMs = 0; // linear curve
    };

    virtual ~GuidanceMap() = default;

    // The camera's current bearing, degrees.
    virtual double cameraBearing() const = 0;
    virtual void easeCamera(const CameraEase& ease) = 0;
    // The marker moved to the position and turned to the bearing; an error text when the style refuses.
    virtual std::optional<QString> updateMarker(const model::Coordinate& position, double altitude,
                                                double bearing) = 0;
    virtual std::optional<QString> setMarkerVisible(bool visible) = 0;
    // Removes the marker layer; a failure is of no interest.
    virtual void removeMarker() = 0;
    // No more foreground positions reach the engine.
    virtual void stopLocationUpdates() = 0;
    // The travelled line as it stands after a position: drawn when draw is set (a foreground position
    // while the route is followed); else only kept, as the next drawn update shows it.
    virtual void travelledLineChanged(const QList<model::Coordinate>& line, bool draw) = 0;
};

} // namespace guidance

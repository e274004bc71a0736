#pragma once

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace mapkit {
class MapItem;
}

namespace scenarios {

// The first map under the item that is shown and has a size; none while no map is shown.
mapkit::MapItem* shownMap(QQuickItem* item);

// What the window's map draws in its current frame, read from the frame the map paints: the stop
// markers shown and where the map is centred.
class DrawnMap {
public:
    // The first visible map in the window; the map is none while no map is shown.
    explicit DrawnMap(QQuickWindow* window);

    bool isShown() const { return m_map != nullptr; }
    // The stop markers whose icons are drawn (a marker hidden by another is not counted).
    int stopMarkers() const;
    // The window point of a drawn stop marker inside the window area, at least `clearance` points from
    // every other drawn marker, so that a tap there is taken for that stop alone; none when no marker is.
    std::optional<QPointF> stopMarkerWithin(const QRectF& area, double clearance) const;
    // The journey lines drawn (each leg of a shown journey is one).
    int journeyLines() const;
    // How far the map's centre lies from a place, in metres; none without a map.
    std::optional<double> metresFromCentreTo(double latitude, double longitude) const;
    // As stopMarkerWithin, for the marker of one of the stops with these backend ids.
    std::optional<QPointF> stopMarkerWithin(const QRectF& area, double clearance,
                                            const QSet<QString>& among) const;
    // Where a place lies in the window at the map's camera; none without a map.
    std::optional<QPointF> windowPointOf(double latitude, double longitude) const;

private:
    mapkit::MapItem* m_map = nullptr;
};

} // namespace scenarios

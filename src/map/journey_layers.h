#pragma once

#include "map/polyline_route.h"
#include "mapkit/style_layer.h"
#include "rx/cancellable.h"

#include <QList>
#include <QObject>

namespace rx {
class CancellableSet;
}

namespace map {

class MapDrawingHost;
class MapStore;

// What journey planning and destination search put on the map: the open journey's coloured lines and
// end markers, the chosen place, dropped pins and search results, and the favourite-place pins; and
// what a change of filter does to the style type and the selection.
class JourneyLayers : public QObject {
    Q_OBJECT

public:
    // The zoom of the chosen-place marker.
    static constexpr double selectedPOIZoomLevel = 15;

    explicit JourneyLayers(MapDrawingHost& host, QObject* parent = nullptr);

    // The host's set-up calls these once each, in this order; the subscriptions go into its set. Each
    // does nothing without a store.
    void setupJourneyRoutesSubscribers(rx::CancellableSet& cancellables);
    void setupFilterPOISubscribers(rx::CancellableSet& cancellables);
    void setupPinOnMapAnnotationsSubscribers(rx::CancellableSet& cancellables);
    void setupFavouritePinOnMapAnnotationsSubscribers(rx::CancellableSet& cancellables);

    // One source and line layer per route with points, named by its reuse identifier; an existing source
    // is updated in place and its layer made again. Drawn again after each map load.
    void addPolylineRoutes(const QList<PolylineRoute>& routes);
    // The line layer of one route, over the source of the same name.
    mapkit::StyleLayer routeLayer(const PolylineRoute& route) const;
    // The south-west and north-east corners of the box round the open journey's lines; empty without
    // lines. A journey is fitted with them as well as its ends, so that a line running beyond its ends
    // stays on the screen.
    static QList<mapkit::LatLng> lineCorners(const MapStore& store);

private:
    void setupChosenPlaceSubscriber(rx::CancellableSet& cancellables);
    void setupJourneyEndsSubscriber(rx::CancellableSet& cancellables);
    void setupRouteLinesSubscriber(rx::CancellableSet& cancellables);
    void removeRoutes(const QList<PolylineRoute>& previous, const QList<PolylineRoute>& current);

    MapDrawingHost& m_host;
    // The chosen place's pending camera moves; they go with the layers.
    rx::CancellableSet m_pendingMoves;
};

} // namespace map

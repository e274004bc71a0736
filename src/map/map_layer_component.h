#pragma once

#include "map/map_drawing_host.h"
#include "rx/cancellable.h"

namespace map {

// A drawing part of the journey-planner map (the parking layers, the journey lines and pins, the stop
// layers) that plugs into MapViewController.
//
// The controller makes its subscriptions once, in a fixed order, and answers every map-loaded event
// with a fixed sequence; a component takes part at the steps it needs and ignores the others. The
// order is the controller's, whatever order the components were added in: at each step every
// component is called, in the order they were added.
//
// Set-up, from MapViewController::viewDidLoad(), once, in this order:
//   appEnterForeground     the controller: recentre on the user when the app comes back
//   stopMarkers            the stop list drawn into the stop manager
//   parkingSelection       the selected car park or on-street stretch
//   parkingMarkers         the parking list drawn into the parking sources
//   selectedStop           the selected stop's highlight
//   journeysAndPins        journey lines and end markers, the filter's style and selection rules, pins,
//                          favourite pins (in that order)
//   reposition             the controller: recentre requests and the overlay controls' size
//   nearestParking         the camera move to the nearest car parks
// then, when the store's map type is cycling, the style refresh, then the map-event handlers.
//
// Map loaded, on every map-loaded event (each style load), in this order: the controller's console
// line, none sent on mapLoadingError and the region update; then
//   markerImages           the stop and parking style images, then the favourited stop images
//   journeyLines           the store's journey lines (an empty list when none)
//   parking                only while the store's filter is parking: every parking layer again
// and finally the controller stops ignoring long presses (isRegionChanging()).
//
// Registering: MapViewController::addComponent() before viewDidLoad(); the map view (LumraMapView) adds
// the app's components through MapViewController::addStandardComponents(), which takes them from
// standardMapComponents() (standard_map_components.cpp), where each drawing part adds its own. The stop
// layers (StopLayers) are the controller's own, always first.
//
// A component runs on the main loop only. It sees the controller only as its MapDrawingHost: the map
// through host.mapView(), the store through host.store() (null once the store is gone: do nothing
// then), the camera insets through host.currentEdgeInset(), and the camera helpers in
// map_view_extensions.h. Subscriptions go into the set it is handed (the controller's), so they end
// with the controller; closures guard against the component's end (it goes with the controller).
class MapLayerComponent {
public:
    enum class SetUpStep {
        appEnterForeground,
        stopMarkers,
        parkingSelection,
        parkingMarkers,
        selectedStop,
        journeysAndPins,
        reposition,
        nearestParking,
    };
    enum class MapLoadedStep { markerImages, journeyLines, parking };

    virtual ~MapLayerComponent() = default;

    // One step of the controller's set-up; called for every step, in step order.
    virtual void setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables)
    {
        (void)host;
        (void)step;
        (void)cancellables;
    }
    // One step of a map-loaded event; parking only while the store's filter is parking.
    virtual void mapDidLoad(MapDrawingHost& host, MapLoadedStep step)
    {
        (void)host;
        (void)step;
    }
};

} // namespace map

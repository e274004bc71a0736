pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The journey-planner map that the map screen lays under its cards: the map, drawn by its controller
// from the store, in the app's appearance. It answers failed map queries with the update alert or the
// retry banner and reports the map's screen state each time it comes on screen.
Item {
    id: root

    required property MapStore store
    required property MapViewSubjects subjects
    // What the map's controller uses of the app (its position source, the app's notices).
    required property MapViewServices services
    // The height of the map the cards leave visible, from the top.
    required property real availableTopSpace
    property bool showMapboxLogoAndAttribition: true
    // The caller's wish for the map's accessibility elements; they stay hidden either way.
    property bool accessibilityElementsHidden: true
    // The map screen's banner; failures other than a cancelled request show on it.
    property LumraBannerStore bannerViewStore: null
    readonly property MapViewController controller: representable.controller

    // The map's own drawing (streets, names) stays hidden from a screen reader; the markers the map
    // draws now are read as its children, in reading order, and pressed or tabbed to as buttons. What a
    // card, sheet or page covers is neither: a marker under one, nor the map under a full-screen view.
    // Without a pointer the map zooms by + (or =) and - while it or a marker has the keyboard's focus,
    // and by a screen reader's increase and decrease; it tells its zoom level.
    MapItem {
        id: mapView
        objectName: "map-view"
        anchors.fill: parent
        Accessible.role: Accessible.Pane
        Accessible.name: Theme.text("accessibility_map")
        Accessible.description: root.controller?.zoomDescription ?? ""
        Accessible.ignored: markers.mapCovered
        Accessible.onIncreaseAction: root.controller?.stepZoom(1)
        Accessible.onDecreaseAction: root.controller?.stepZoom(-1)
        Keys.onPressed: event => {
            const step = event.key === Qt.Key_Plus || event.key === Qt.Key_Equal ? 1
                       : event.key === Qt.Key_Minus ? -1 : 0
            if (step === 0 || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
                return
            root.controller?.stepZoom(step)
            event.accepted = true
        }
        // A marker that had the keyboard's focus went (off the screen as the map moved, or with the
        // markers made afresh): the map takes the focus, so that + and - still zoom and Tab goes on from it.
        function keepFocus() {
            const focused = mapView.Window.activeFocusItem
            if (mapView.visible && mapView.activeFocusOnTab &&
                    (!focused || !focused.visible || !focused.activeFocusOnTab))
                mapView.forceActiveFocus(Qt.OtherFocusReason)
        }

        // Inside the screen's edges, which the map fills.
        FocusRing {
            anchors.margins: 4
            radius: 0
        }
        // A Tab stop while it shows (set from outside: the map's own type takes no revisioned Item
        // property in its declaration).
        Binding {
            target: mapView
            property: "activeFocusOnTab"
            value: !markers.mapCovered
        }

        Repeater {
            model: MapMarkerList {
                id: markers
                objectName: "map-markers"
                controller: representable.controller
                mapItem: mapView
            }

            Item {
                id: marker

                required property int index
                required property string name
                required property bool pressable
                required property rect markerRect
                required property bool covered

                objectName: "map-marker-" + index
                visible: !covered
                x: markerRect.x
                y: markerRect.y
                width: markerRect.width
                height: markerRect.height

                Accessible.name: name
                onActiveFocusChanged: if (!activeFocus) Qt.callLater(mapView.keepFocus)
                // Hidden, it would keep the focus out of sight.
                onVisibleChanged: if (!visible && activeFocus && mapView.visible) mapView.forceActiveFocus(Qt.OtherFocusReason)
                Component.onDestruction: if (marker.activeFocus) Qt.callLater(mapView.keepFocus)

                // The map takes the taps; a marker that opens nothing is a picture.
                Pressable {
                    radius: Math.min(marker.width, marker.height) / 2
                    role: marker.pressable ? Accessible.Button : Accessible.Graphic
                    focusable: marker.pressable
                    tappable: false
                    onActivated: markers.press(marker.index)
                }
            }
        }
    }

    MapViewRepresentable {
        id: representable
        mapItem: mapView
        store: root.store
        subjects: root.subjects
        services: root.services
        availableTopSpace: root.availableTopSpace
        showMapboxLogoAndAttribition: root.showMapboxLogoAndAttribition
        accessibilityElementsHidden: root.accessibilityElementsHidden
        darkAppearance: Theme.isDark
    }

    LumraMapViewState {
        id: viewState
        objectName: "map-view-state"
        store: root.store
        subjects: root.subjects
        bannerViewStore: root.bannerViewStore
    }

    // The banner store is observed: each change of it redraws the wrapper, which updates the map.
    Connections {
        target: root.bannerViewStore
        function onIsShowBannerChanged() { representable.updateUIViewController() }
        function onBannerDataChanged() { representable.updateUIViewController() }
    }

    // The screen redrew: the map takes its inputs again, as after a change of one.
    function redraw() { representable.redraw() }

    // An alert lifting off the screen is no new appearance.
    onVisibleChanged: if (visible && !ScreenCover.changing) viewState.viewDidAppear()
    Component.onCompleted: if (visible) viewState.viewDidAppear()
}

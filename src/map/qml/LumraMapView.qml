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
    // The height of the map the cards leave visible, from the top.
    required property real availableTopSpace
    property bool showMapboxLogoAndAttribition: true
    // The caller's wish for the map's accessibility elements; they stay hidden either way.
    property bool accessibilityElementsHidden: true
    // The map screen's banner; failures other than a cancelled request show on it.
    property LumraBannerStore bannerViewStore: null
    readonly property MapViewController controller: representable.controller

    MapItem {
        id: mapView
        objectName: "map-view"
        anchors.fill: parent
        Accessible.name: Theme.text("accessibility_map")
        Accessible.ignored: representable.mapAccessibilityElementsHidden
    }

    MapViewRepresentable {
        id: representable
        mapItem: mapView
        store: root.store
        subjects: root.subjects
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

    onVisibleChanged: if (visible) viewState.viewDidAppear()
    Component.onCompleted: if (visible) viewState.viewDidAppear()
}

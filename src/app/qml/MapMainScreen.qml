pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.App

// The main screen until the cards compose the full map screen: the journey-planner map, the filter
// chips over its top and the floating controls at its bottom-trailing corner.
Rectangle {
    id: root

    objectName: "map-main-screen"
    color: Theme.colors.appSystemBackground

    LumraMapView {
        objectName: "map-main-screen-map"
        anchors.fill: parent
        store: MapScreen.store
        subjects: MapScreen.subjects
        // The space the cards will take at the bottom stays clear of what the map centres on.
        availableTopSpace: height - 250
    }

    FilterPOIView {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        store: MapScreen.store
        screenWidth: root.width
    }

    MapOverlayControlsView {
        anchors.fill: parent
        anchors.bottomMargin: 20
        store: MapScreen.store
    }
}

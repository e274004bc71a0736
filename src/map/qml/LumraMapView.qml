pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The journey-planner map that the map screen lays under its cards: the map, drawn by its controller
// from the store, in the app's appearance. The map screen hands in the store, its request subjects
// and the height its cards leave visible.
Item {
    id: root

    required property MapStore store
    required property MapViewSubjects subjects
    // The height of the map the cards leave visible, from the top.
    required property real availableTopSpace
    property bool showMapboxLogoAndAttribition: true
    readonly property MapViewController controller: controller

    // Each new space left by the cards moves the camera to what is selected and places the logo again.
    onAvailableTopSpaceChanged: controller.adjustMapboxLogoPos()

    MapItem {
        id: mapView
        objectName: "map-view"
        anchors.fill: parent
    }

    MapViewController {
        id: controller
        objectName: "map-view-controller"
        mapItem: mapView
        store: root.store
        subjects: root.subjects
        availableTopSpace: root.availableTopSpace
        darkAppearance: Theme.isDark
        showMapboxLogoAndAttribition: root.showMapboxLogoAndAttribition
    }
}

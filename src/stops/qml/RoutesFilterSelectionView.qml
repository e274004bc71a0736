pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Stops

// The stop card's strip of route filter capsules: show all, then each route of the stop, scrolling
// sideways in a 44-point band.
Flickable {
    id: root

    required property PointOfInterestDetailsStore store

    objectName: "routes-filter"
    height: 44
    contentWidth: strip.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Not "selection": a delegate's own property of that name would hide it where bindings run as byte code.
    RoutesFilterSelection {
        id: filterSelection
        store: root.store
    }

    Row {
        id: strip
        height: root.height
        spacing: 8

        Repeater {
            model: filterSelection.capsules
            delegate: RouteFilterView {
                required property var modelData
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                selection: filterSelection
                capsule: modelData
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick

// Lays overlayView over the content (the children), as one more layer of the same size, present only
// while show is true. An overlay view with a leave(done) function is kept until it calls done, so that
// it can play its own exit.
Item {
    id: root

    required property bool show
    required property Component overlayView
    default property alias content: contentLayer.data

    property bool leaving: false
    // Set for an instant to drop a leaving overlay view, so that a new one is made.
    property bool replacing: false
    readonly property Item overlayItem: layer.count > 0 ? layer.itemAt(0) : null

    onShowChanged: {
        if (show) {
            // Shown again before the old view has finished leaving: that one would end out of sight.
            if (leaving) {
                replacing = true
                leaving = false
                replacing = false
            }
        } else if (overlayItem && typeof overlayItem.leave === "function") {
            leaving = true
            const item = overlayItem
            item.leave(function() { if (root.overlayItem === item) root.leaving = false })
        }
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }
    Item {
        id: overlayLayer
        objectName: "overlay-layer"
        anchors.fill: parent

        // A repeater rather than a loader: it can make components bound to the file that declares them.
        Repeater {
            id: layer
            model: (root.show || root.leaving) && !root.replacing ? 1 : 0
            delegate: root.overlayView
            onItemAdded: (index, item) => item.anchors.fill = overlayLayer
        }
    }
}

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
    readonly property Item overlayItem: layer.count > 0 ? layer.itemAt(0) : null

    onShowChanged: {
        if (show) {
            leaving = false
        } else if (overlayItem && typeof overlayItem.leave === "function") {
            leaving = true
            overlayItem.leave(function() { root.leaving = false })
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
            model: root.show || root.leaving ? 1 : 0
            delegate: root.overlayView
            onItemAdded: (index, item) => item.anchors.fill = overlayLayer
        }
    }
}

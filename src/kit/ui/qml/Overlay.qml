pragma ComponentBehavior: Bound
import QtQuick

// Lays overlayView over the content (the children), centred, present only while show is true.
Item {
    id: root

    required property bool show
    required property Component overlayView
    default property alias content: contentLayer.data

    Item {
        id: contentLayer
        anchors.fill: parent
    }
    Loader {
        objectName: "overlay-layer"
        anchors.centerIn: parent
        width: parent.width
        active: root.show
        sourceComponent: root.overlayView
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The drag handle at the top of a draggable card or sheet: the kit's bar drawing in the grab-bar
// colour, below a gap of its own.
Item {
    id: root

    required property real topPadding

    implicitWidth: bar.width
    implicitHeight: root.topPadding + bar.height

    TintedImage {
        id: bar
        objectName: "grab-bar-image"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.topPadding
        width: 36
        height: 5
        source: Theme.image("GrabBar")
        color: Theme.colors.grabbarBgColor
    }
}

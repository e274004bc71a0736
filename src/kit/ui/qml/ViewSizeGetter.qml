pragma ComponentBehavior: Bound
import QtQuick

// Placed behind a view, reports that view's size: updateValue with every change, the first at once.
Item {
    id: root

    readonly property size size: Qt.size(width, height)

    signal updateValue(size value)

    anchors.fill: parent
    onSizeChanged: updateValue(size)
    Component.onCompleted: updateValue(size)
}

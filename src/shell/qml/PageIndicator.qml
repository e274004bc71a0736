pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Shell

// One dot per page, the current one filled; for accessibility one element reading "2 of 3".
Row {
    id: root

    required property int currentIndex
    required property int pagesCount
    required property color onColor
    required property color offColor
    required property real diameter
    readonly property string accessibilityLabel: Texts.pageCount(currentIndex + 1, pagesCount)

    objectName: "page-indicator"
    spacing: 8
    Accessible.role: Accessible.Indicator
    Accessible.name: accessibilityLabel

    Repeater {
        model: root.pagesCount
        Rectangle {
            required property int index
            readonly property bool current: index === root.currentIndex
            objectName: "page-indicator-dot-" + index
            width: root.diameter
            height: root.diameter
            radius: root.diameter / 2
            color: current ? root.onColor : "transparent"
            border.width: current ? 0 : 1
            border.color: root.offColor
            Accessible.ignored: true
        }
    }
}

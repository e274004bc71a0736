pragma ComponentBehavior: Bound
import QtQuick

// A timetable row's piece of the line: a 6-point segment above and below, with the stop's circle at
// the top, centre or bottom. Passed parts are drawn at 30 % of the line's colour.
Column {
    id: root

    required property color lineColor
    required property real rowHeight
    required property bool showCircle
    required property bool fillCircle
    // "top", "center" or "bottom".
    required property string circlePosition
    required property bool isInPast
    required property bool isPreviousInPast

    readonly property color fadedColor: Qt.rgba(lineColor.r, lineColor.g, lineColor.b, lineColor.a * 0.3)
    readonly property color upperColor: isInPast || isPreviousInPast ? fadedColor : lineColor
    readonly property color lowerColor: isInPast ? fadedColor : lineColor
    readonly property real segment: showCircle ? (rowHeight - 12) / 2 : rowHeight / 2

    width: 12
    spacing: 0

    component Circle: Rectangle {
        width: 12
        height: 12
        radius: 6
        antialiasing: true
        border.width: 3
        border.color: root.lowerColor
        color: root.fillCircle ? root.lowerColor : "transparent"
    }

    // Upper slot.
    Item {
        readonly property bool shown: root.circlePosition === "top" && root.showCircle
        visible: shown
        width: 12
        height: shown ? root.segment : 0
    }
    Circle {
        objectName: "timetable-circle"
        visible: root.circlePosition === "top" && root.showCircle
    }
    Rectangle {
        objectName: "timetable-upper-segment"
        readonly property bool shown: !(root.circlePosition === "top" && root.showCircle)
        visible: shown
        anchors.horizontalCenter: parent.horizontalCenter
        width: 6
        height: shown ? root.segment : 0
        color: root.upperColor
    }
    // Middle slot.
    Circle {
        visible: root.circlePosition === "center" && root.showCircle
    }
    // Lower slot.
    Circle {
        visible: root.circlePosition === "bottom" && root.showCircle
    }
    Item {
        readonly property bool shown: root.circlePosition === "bottom" && root.showCircle
        visible: shown
        width: 12
        height: shown ? root.segment : 0
    }
    Rectangle {
        objectName: "timetable-lower-segment"
        readonly property bool shown: !(root.circlePosition === "bottom" && root.showCircle)
        visible: shown
        anchors.horizontalCenter: parent.horizontalCenter
        width: 6
        height: shown ? root.segment : 0
        color: root.lowerColor
    }
}

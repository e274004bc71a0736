pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// One stop along a run's line: its piece of the line with the stop's circle, its name and, when
// given, its time. Passed stops are faded. An expand-button row draws no circle and, with an expanded
// state to toggle, a button with a chevron in place of the texts.
Item {
    id: root

    required property string title
    // What its expand button reports, handed down by its list.
    required property TimetableStepActions timetableSteps
    // The time text, or undefined for none.
    property var time
    required property color lineColor
    required property real rowHeight
    required property font font
    required property bool isFirst
    required property bool isLast
    // Undefined: a first or last row is filled, any other is not.
    property var fillCircle
    required property bool isInPast
    required property bool isPreviousInPast
    property bool isExpandButton: false
    // Set when the owner gives an expanded state to toggle.
    property bool isExpandable: false
    property bool isExpanded: false
    property bool animated: false
    required property bool isListItem

    readonly property bool fill: typeof fillCircle === "boolean" ? fillCircle : isFirst || isLast
    readonly property string circlePosition: isFirst ? "top" : isLast ? "bottom" : "center"
    readonly property bool showCircle: !isExpandButton
    readonly property real textOpacity: isInPast ? 0.3 : 1
    readonly property real horizontalInset: isListItem ? 16 : 0

    // The owner writes the new state back to isExpanded.
    signal expandToggled(bool expanded)

    implicitHeight: rowHeight
    height: rowHeight

    Rectangle {
        anchors.fill: parent
        visible: root.isListItem
        color: Theme.colors.listViewBackground
    }

    Row {
        x: root.horizontalInset
        width: root.width - 2 * root.horizontalInset
        height: root.rowHeight
        spacing: 8

        TimetableLineView {
            id: line
            objectName: "timetable-line"
            anchors.verticalCenter: parent.verticalCenter
            lineColor: root.lineColor
            // One point beyond the row at each end, so the pieces join.
            rowHeight: root.rowHeight + 2
            showCircle: root.showCircle
            fillCircle: root.fill
            circlePosition: root.circlePosition
            isInPast: root.isInPast
            isPreviousInPast: root.isPreviousInPast
        }

        Item {
            objectName: "timetable-expand-button"
            visible: root.isExpandButton && root.isExpandable
            anchors.verticalCenter: parent.verticalCenter
            width: expandRow.width
            height: expandRow.height
            opacity: root.textOpacity
            Accessible.name: root.title

            Pressable {
                radius: 4
                onActivated: {
                    root.expandToggled(!root.isExpanded)
                    root.timetableSteps.expandTapped(root.title)
                }
            }
            Row {
                id: expandRow
                spacing: 8

                Text {
                    text: root.title
                    font: root.font
                    color: root.lineColor
                    maximumLineCount: 1
                }
                TintedImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    source: Theme.symbol("chevron.down")
                    color: root.lineColor
                    rotation: root.isExpanded ? 180 : 0
                    Behavior on rotation {
                        enabled: root.animated
                        NumberAnimation { duration: 250 }
                    }
                }
            }
        }

        Row {
            id: texts
            objectName: "timetable-texts"
            visible: !(root.isExpandButton && root.isExpandable)
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - line.width - 8
            spacing: 8
            opacity: root.textOpacity
            // The stop and its time read as one.
            Accessible.role: Accessible.StaticText
            Accessible.name: timeText.shown ? root.title + ", " + root.time : root.title

            Text {
                objectName: "timetable-stop-name"
                width: texts.width - (timeText.shown ? timeText.width + 8 : 0)
                text: root.title
                font: root.font
                color: Theme.colors.appTextColor
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                id: timeText
                objectName: "timetable-stop-time"
                readonly property bool shown: typeof root.time === "string"
                visible: shown
                text: shown ? root.time : ""
                font.family: root.font.family
                font.pixelSize: root.font.pixelSize
                font.bold: true
                color: Theme.colors.appTextColor
                maximumLineCount: 1
            }
        }
    }
}

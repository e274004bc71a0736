pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// One turn-by-turn direction: the manoeuvre icon, the instruction and the distance; or the start or
// arrival row of a direction list with its place.
Item {
    id: root

    // JourneyDirectionCell::values.
    required property var row
    property font titleFont: Theme.font(15, "semibold")
    readonly property bool isDirection: row.kind === "direction"

    implicitHeight: texts.height
    height: implicitHeight

    // The row is read as one element: its instruction, then its distance or place.
    Accessible.role: Accessible.ListItem
    Accessible.name: [row.title, row.subtitle].filter(part => String(part ?? "") !== "").join(", ")

    Item {
        id: icon
        x: 16
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true

        TintedImage {
            visible: root.isDirection
            anchors.fill: parent
            source: root.row.icon ?? ""
            color: Theme.colors.appTextColor
        }
        TintedImage {
            visible: !root.isDirection && String(root.row.startIcon ?? "") !== ""
            anchors.centerIn: parent
            width: 18
            height: 18
            source: root.row.startIcon ?? ""
            color: Theme.colors.appTextColor
        }
        TintedImage {
            visible: !root.isDirection && String(root.row.arrivalIcon ?? "") !== ""
            anchors.fill: parent
            source: root.row.arrivalIcon ?? ""
            color: "transparent"
        }
    }

    Column {
        id: texts
        x: icon.x + icon.width + 24
        width: root.width - x - 16
        topPadding: 16
        bottomPadding: 16
        spacing: 2

        Text {
            objectName: "direction-title"
            width: parent.width
            text: root.row.title
            font: root.titleFont
            color: Theme.colors.appTextColor
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.15
        }
        Text {
            objectName: "direction-subtitle"
            width: parent.width
            text: root.row.subtitle
            font: Theme.font(13)
            color: Theme.colors.secondaryAppTextColor
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.15
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// One row of the guidance card's directions: the origin or destination marker with the place, or a
// direction's manoeuvre icon with its instruction and distance.
Rectangle {
    id: root

    // { kind: "origin" | "step" | "destination", title, subtitle, icon }
    required property var row

    readonly property bool isEnd: row.kind !== "step"

    implicitHeight: Math.max(56, texts.implicitHeight + 22)
    // The row is read as one element: its instruction, then its distance or place.
    Accessible.role: Accessible.ListItem
    Accessible.name: [row.title, row.subtitle].filter(part => String(part ?? "") !== "").join(", ")
    color: Theme.colors.listViewBackground

    Image {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.isEnd ? 24 : 28
        height: width
        fillMode: Image.PreserveAspectFit
        source: root.row.icon
        visible: !root.isEnd
    }
    TintedImage {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: root.row.icon
        color: Theme.colors.appTextColor
        visible: root.isEnd
    }
    Column {
        id: texts
        x: 60
        width: root.width - 76
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.row.title
            color: Theme.colors.appTextColor
            font: Theme.font(15, "semibold")
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: root.row.subtitle
            color: Theme.colors.gray
            font: Theme.font(12)
            wrapMode: Text.WordWrap
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 60
        width: root.width - 60
        height: 1
        color: Theme.colors.secondaryAppTextColor
        opacity: 0.15
    }
}

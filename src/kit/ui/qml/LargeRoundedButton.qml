pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The full-width capsule action button. Every colour comes in a light and a dark value; the one for
// the current appearance is used. Callers set objectName, Accessible.name, enabled and opacity.
Item {
    id: root

    required property string text
    // An empty address shows no icon.
    required property url icon
    required property color foregroundColor
    required property color foregroundColorDark
    required property color backgroundColor
    required property color backgroundColorDark
    required property color boarderColor
    required property color boarderColorDark
    required property bool hasBoarder

    signal clicked()

    readonly property color currentForeground: Theme.isDark ? foregroundColorDark : foregroundColor
    readonly property color currentBackground: Theme.isDark ? backgroundColorDark : backgroundColor
    readonly property color currentBoarder: Theme.isDark ? boarderColorDark : boarderColor

    width: parent ? parent.width : implicitWidth
    height: 44
    implicitWidth: label.implicitWidth + 32
    implicitHeight: 44

    Accessible.name: root.text

    Pressable {
        id: press
        radius: root.height / 2
        onActivated: root.clicked()
    }

    Rectangle {
        id: fill
        objectName: root.objectName + "-fill"
        anchors.fill: parent
        radius: height / 2
        color: root.currentBackground
        opacity: press.pressed ? 0.5 : 1.0

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            // A template icon, drawn in the title's colour: a light button in the dark appearance would
            // otherwise hide a white one.
            TintedImage {
                objectName: root.objectName + "-icon"
                visible: root.icon.toString() !== ""
                source: root.icon
                color: root.currentForeground
                width: 11
                height: 15
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: root.objectName + "-title"
                width: Math.min(implicitWidth, root.width - 32 - (root.icon.toString() !== "" ? 19 : 0))
                // A long title wraps onto the second line that the 44-point height still holds.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.text
                font: Theme.font(15, "semibold")
                color: root.currentForeground
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 5
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // The outline reaches one point beyond the frame on the leading and top edges.
    Rectangle {
        objectName: root.objectName + "-outline"
        x: -1
        y: -1
        width: parent.width + 1
        height: parent.height + 1
        radius: height / 2
        color: "transparent"
        border.width: root.hasBoarder ? 1 : 0
        border.color: root.currentBoarder
    }
}

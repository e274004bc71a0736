pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Lumra.Kit

// The sign-in flow's loading page and the busy cover of its steps: a dark backdrop with a white
// spinner and the title in the middle. An empty title shows the spinner alone.
Item {
    id: root

    required property string title

    objectName: "sign-in-loading-view"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Rectangle {
        objectName: "sign-in-loading-backdrop"
        anchors.fill: parent
        color: "#c8141418"
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 8

        BusyIndicator {
            objectName: "sign-in-loading-spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
            palette.dark: "white"
            width: 36
            height: 36
        }
        Text {
            objectName: "sign-in-loading-title"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            visible: root.title.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.title
            color: "white"
            font: Theme.font(16, "regular")
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize + 5
        }
    }

    // The cover takes every tap; it is no control.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        preventStealing: true
    }
}

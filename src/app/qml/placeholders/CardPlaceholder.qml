pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// Stands in for a card whose subsystem is not built yet: a plain card with its name at the bottom of
// the screen (or over all of it), a close control where the card would have one, and a back control
// over the map where the card brings its own.
Item {
    id: root

    // Names the placeholder: objectName "placeholder-<name>", its controls "placeholder-<name>-close" and
    // "placeholder-<name>-back".
    required property string name
    required property string title
    property string detail
    property bool closable: true
    property bool backable: false
    property bool fullScreen: false
    property real cardHeight: 220

    signal closeRequested
    signal backRequested

    objectName: "placeholder-" + name

    Rectangle {
        anchors.fill: parent
        visible: root.fullScreen
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    Rectangle {
        objectName: root.objectName + "-back"
        visible: root.backable
        x: 16
        y: 60
        width: 40
        height: 40
        radius: 20
        color: Theme.colors.appSystemBackground
        Accessible.role: Accessible.Button
        Accessible.name: objectName
        Accessible.onPressAction: root.backRequested()

        Text {
            anchors.centerIn: parent
            text: "\u2190"
            color: Theme.colors.appTextColor
            font.pixelSize: 20
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.backRequested()
        }
    }
    Rectangle {
        objectName: root.objectName + "-card"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.fullScreen ? parent.height * 0.6 : root.cardHeight
        radius: 16
        color: Theme.colors.appSystemBackground
        border.color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                              Theme.colors.appTextColor.b, 0.15)

        // Taps on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 6

            Text {
                objectName: root.objectName + "-title"
                width: parent.width - 40
                text: root.title
                color: Theme.colors.appTextColor
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                objectName: root.objectName + "-detail"
                width: parent.width - 40
                visible: text.length > 0
                text: root.detail
                color: Theme.colors.appTextColor
                opacity: 0.7
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            objectName: root.objectName + "-close"
            visible: root.closable
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 16
            width: 30
            height: 30
            radius: 15
            color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                           Theme.colors.appTextColor.b, 0.1)
            Accessible.role: Accessible.Button
            Accessible.name: objectName
            Accessible.onPressAction: root.closeRequested()

            Text {
                anchors.centerIn: parent
                text: "\u2715"
                color: Theme.colors.appTextColor
                font.pixelSize: 14
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.closeRequested()
            }
        }
    }
}

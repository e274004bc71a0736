pragma ComponentBehavior: Bound
import QtQuick

Rectangle {
    id: root
    required property string title
    required property QtObject store

    objectName: "probe"
    width: 200
    height: 120
    color: "#1565c0"

    Text {
        objectName: "title"
        text: root.title
        color: "white"
        x: 8
        y: 8
    }
    Text {
        objectName: "count"
        text: root.store.presses
        color: "white"
        x: 160
        y: 8
    }
    Rectangle {
        objectName: "button"
        x: 8
        y: 40
        width: 100
        height: 32
        color: "#ffb300"
        MouseArea {
            anchors.fill: parent
            onClicked: root.store.press()
        }
    }
    TextInput {
        objectName: "input"
        x: 8
        y: 84
        width: 184
        height: 24
        color: "white"
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// One selectable row of a multi-choice list: its title, a radio image and, when asked, a divider
// under it. A tap anywhere in the row (its margins aside) hands back the row's choiceId.
Item {
    id: root

    required property int choiceId
    required property var callback
    required property bool isShowSeperateLine
    required property string title
    required property bool isSelected

    objectName: "multi-choice-row-" + choiceId
    implicitWidth: 40 + label.implicitWidth + radio.implicitWidth
    implicitHeight: column.implicitHeight

    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: isSelected

    Column {
        id: column
        x: 20
        width: root.width - 40
        spacing: 0

        Item {
            width: parent.width
            height: Math.max(label.implicitHeight, radio.implicitHeight) + 22

            ParkingText {
                id: label
                objectName: root.objectName + "-title"
                anchors.left: parent.left
                anchors.right: radio.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: Theme.colors.Color_1C2F5E
                font: Theme.font(15)
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Image {
                id: radio
                objectName: root.objectName + "-radio"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.image(root.isSelected ? "radio_button_selected" : "radio_button_unselected")
            }
        }
        Rectangle {
            objectName: root.objectName + "-divider"
            visible: root.isShowSeperateLine
            width: parent.width
            height: 1
            color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
        }
    }

    // The whole rectangle of the row answers, also where nothing is drawn; the ring lies on it.
    Pressable {
        anchors.fill: column
        radius: 4
        role: Accessible.CheckBox
        ring.anchors.margins: 0
        onActivated: {
            if (typeof root.callback === "function")
                root.callback(root.choiceId)
        }
    }
}

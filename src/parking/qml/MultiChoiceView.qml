pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking

// A titled multi-select list: the header (icon and title), then one radio row per item, a divider
// under every row but the last. A tap toggles the row's position through toggle(position).
Item {
    id: root

    required property url image
    required property string title
    required property var listItem
    // The positions of the chosen items.
    required property var selectedIndex
    // A function of a position.
    required property var toggle

    objectName: "multi-choice"
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        Row {
            spacing: 0
            Image {
                x: -4
                width: 24
                height: 24
                source: root.image
                sourceSize: Qt.size(48, 48)
            }
            ParkingText {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                text: root.title
                font: Theme.font(15, "medium")
                color: Theme.colors.Color_1C2F5E
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Column {
            x: -20
            width: root.width + 40
            Repeater {
                id: rows
                model: root.listItem
                delegate: MultiChoiceButtonView {
                    required property string modelData
                    required property int index
                    width: parent.width
                    choiceId: index
                    title: modelData
                    isSelected: root.selectedIndex.indexOf(index) >= 0
                    isShowSeperateLine: index < root.listItem.length - 1
                    callback: position => root.toggle(position)
                    // Up and Down move along the list.
                    Keys.onUpPressed: rows.itemAt(Math.max(0, index - 1)).forceActiveFocus()
                    Keys.onDownPressed: rows.itemAt(Math.min(rows.count - 1, index + 1)).forceActiveFocus()
                }
            }
        }
    }
}

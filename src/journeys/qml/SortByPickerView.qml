pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Journeys

// The sort sheet: a dimmed backdrop over a header of cancel, title and apply, and a wheel of the
// offered orders. It holds the wheel's choice until Apply; closing it is the caller's work.
Item {
    id: root

    // The offered orders as raw values, in order, and the one in force.
    required property var sorbyItems
    required property string currentSelectedItem

    signal cancelBtnClick()
    signal applyBtnClick(string sortType)

    readonly property SortByPickerState state: pickerState

    objectName: "sort-by-picker"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    SortByPickerState {
        id: pickerState
        sorbyItems: root.sorbyItems
        currentSelectedItem: root.currentSelectedItem
        onTmpIndexChanged: if (wheel.currentIndex !== tmpIndex) wheel.currentIndex = tmpIndex
    }

    Column {
        anchors.fill: parent

        Rectangle {
            id: backdrop
            objectName: "sort-by-backdrop"
            width: parent.width
            height: parent.height - header.height - divider.height - wheel.height
            color: Qt.rgba(0, 0, 0, 0.3)

            MouseArea {
                anchors.fill: parent
                onClicked: root.cancelBtnClick()
            }
        }

        Item {
            id: header
            objectName: "sort-by-header"
            width: parent.width
            height: 44
            z: 1

            // Taps between the buttons stop here.
            MouseArea {
                anchors.fill: parent
            }

            Text {
                objectName: "sort-by-cancel"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("btn_cancel")
                font: Theme.font(15, "regular")
                color: Theme.colors.SortBy
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: root.cancelBtnClick()

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: root.cancelBtnClick()
                }
            }
            Text {
                objectName: "sort-by-title"
                anchors.centerIn: parent
                text: Theme.text("sort_by")
                font: Theme.font(15, "medium")
                color: Theme.colors.appTextColor
            }
            Text {
                objectName: "sort-by-apply"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("btn_apply")
                font: Theme.font(15, "medium")
                color: Theme.colors.SortBy
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: root.applyBtnClick(pickerState.tmpSelectedItem)

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: root.applyBtnClick(pickerState.tmpSelectedItem)
                }
            }
        }

        Rectangle {
            id: divider
            z: 1
            width: parent.width
            height: 1
            color: Theme.colors.appTextColor
            opacity: 0.15
        }

        Rectangle {
            width: parent.width
            height: 120
            color: "white"

            Tumbler {
                id: wheel
                objectName: "sort-by-wheel"
                anchors.fill: parent
                wrap: false
                visibleItemCount: 3
                model: pickerState.titles
                currentIndex: pickerState.tmpIndex
                onCurrentIndexChanged: pickerState.selectIndex(currentIndex)

                delegate: Text {
                    required property string modelData
                    required property int index
                    text: modelData
                    font: Theme.font(15, "regular")
                    color: "black"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Journeys

// The sort sheet: a dimmed backdrop over a header of cancel, title and apply, and a wheel of the
// offered orders. It holds the wheel's choice until Apply; closing it is the caller's work. From the
// keyboard: Tab through Cancel, Apply and the wheel, Up and Down turn the wheel, Escape cancels.
FocusScope {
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

    Keys.onEscapePressed: root.cancelBtnClick()
    // The keyboard's focus goes in, to the first control in reading order.
    Component.onCompleted: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    // Turns the wheel by whole steps; it stops at the ends.
    function turn(steps) {
        wheel.currentIndex = Math.max(0, Math.min(wheel.count - 1, wheel.currentIndex + steps))
    }

    // A button of the header, for the keyboard and a screen reader as for a tap.
    component HeaderButton: Text {
        id: headerButton
        signal pressed()
        color: Theme.colors.SortBy
        Accessible.name: text

        Pressable { radius: 4; tapMargin: 8; onActivated: headerButton.pressed() }
    }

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

            HeaderButton {
                id: cancelButton
                objectName: "sort-by-cancel"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("btn_cancel")
                font: Theme.font(15, "regular")
                onPressed: root.cancelBtnClick()
            }
            Text {
                objectName: "sort-by-title"
                anchors.centerIn: parent
                text: Theme.text("sort_by")
                font: Theme.font(15, "medium")
                color: Theme.colors.appTextColor
            }
            HeaderButton {
                objectName: "sort-by-apply"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("btn_apply")
                font: Theme.font(15, "medium")
                onPressed: root.applyBtnClick(pickerState.tmpSelectedItem)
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

        // A list of the orders to a screen reader, the one on the wheel's centre selected. The wheel
        // itself takes no role: a control's own role would replace the one given here.
        Rectangle {
            objectName: "sort-by-options"
            width: parent.width
            height: 120
            color: "white"
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: Theme.text("sort_by")
            Keys.onUpPressed: root.turn(-1)
            Keys.onDownPressed: root.turn(1)

            FocusRing {
                anchors.margins: 2
                radius: 8
            }

            Tumbler {
                id: wheel
                objectName: "sort-by-wheel"
                anchors.fill: parent
                wrap: false
                visibleItemCount: 3
                model: pickerState.titles
                currentIndex: pickerState.tmpIndex
                onCurrentIndexChanged: pickerState.selectIndex(currentIndex)
                focusPolicy: Qt.NoFocus
                activeFocusOnTab: false
                Accessible.ignored: true

                delegate: Text {
                    id: option
                    required property string modelData
                    required property int index
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData
                    Accessible.selectable: true
                    Accessible.selected: option.index === wheel.currentIndex
                    text: modelData
                    font: Theme.font(15, "regular")
                    color: "black"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
                    // A screen reader's press picks the order; a finger turns the wheel, the keyboard
                    // turns it from the list.
                    Pressable {
                        role: Accessible.ListItem
                        focusable: false
                        tappable: false
                        onActivated: wheel.currentIndex = option.index
                    }
                }
            }
        }
    }
}

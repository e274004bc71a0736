pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Parking

// The parking filter panel of the side menu: back and Default, the parking kinds, the vehicle's entry
// height, and Apply (off while no kind is chosen) at the bottom. It edits the presenter's copy.
FocusScope {
    id: root

    required property ParkingFilterPresenter presenter
    // A function without arguments.
    required property var menuClose

    readonly property QtObject state: presenter.editedFilter

    objectName: "parking-filter-panel"

    // The first control in reading order takes the keyboard's focus.
    function focusFirst() {
        root.forceActiveFocus()
        const first = root.nextItemInFocusChain(true)
        if (first)
            first.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.appSystemBackground
        // A tap on the panel, a disabled Apply included, stays on it: the backdrop behind closes the menu.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }

    Column {
        id: column
        x: 16
        width: parent.width - 32
        height: parent.height
        spacing: 0

        Item {
            width: parent.width
            height: 44
            MapCardBackButton {
                objectName: "parking-filter-back"
                x: -16
                anchors.verticalCenter: parent.verticalCenter
                action: () => root.menuClose()
            }
            Text {
                objectName: "parking-filter-default"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("parking_default")
                font: Theme.font(16)
                color: Theme.colors.appTextColor
                Accessible.name: text
                Pressable { radius: 4; tapMargin: 8; onActivated: root.presenter.resetToDefault() }
            }
        }
        Item {
            width: 1
            height: 22
        }
        MultiChoiceView {
            objectName: "parking-filter-kinds"
            width: parent.width
            height: 150
            image: Theme.image("parking_type")
            title: Theme.text("parking_parking_type")
            listItem: root.presenter.choiceTitles
            selectedIndex: root.state ? root.state.parkingTypeSelect : []
            toggle: position => root.presenter.toggle(position)
        }
        // One slider per copy, so that it starts at the copy's height.
        Repeater {
            model: root.state ? [root.state] : []
            delegate: ParkingSliderView {
                required property QtObject modelData
                objectName: "parking-filter-height"
                width: column.width
                icon: Theme.image("parking_height")
                title: Theme.text("parking_entry_height")
                heightTarget: modelData
            }
        }
    }

    Column {
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.colors.appTextColor
            opacity: 0.15
        }
        Item {
            objectName: "parking-filter-apply"
            width: parent.width
            height: 50
            enabled: root.presenter.canApply
            Accessible.name: applyText.text
            Pressable { radius: 4; onActivated: root.presenter.apply() }
            Text {
                id: applyText
                Accessible.ignored: true
                anchors.centerIn: parent
                text: Theme.text("parking_apply")
                font: Theme.font(16)
                color: Theme.colors.appTextColor
                opacity: parent.enabled ? 1 : 0.3
            }
        }
    }
}

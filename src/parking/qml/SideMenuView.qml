pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking

// The side menu with the parking filter: a grey backdrop (a tap closes the menu) and the panel sliding
// in from the leading edge. Opening it makes a fresh copy of the map's filter to edit; Apply hands the
// copy to applyAction, which closes the menu and gives it to the map.
FocusScope {
    id: root

    required property ParkingFilterPresenter presenter
    // The map's filter in use (parking::ParkingFilterStore).
    required property QtObject parkingFilterStore
    property bool isOpen: false
    property real menuWidth: Math.min(width - 60, 330)
    // A function without arguments.
    required property var menuClose
    // A function of the edited filter, run on Apply; the host closes the menu and adopts the filter.
    property var applyAction: null

    objectName: "parking-filter-menu"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844
    visible: isOpen || backdrop.opacity > 0 || panel.x > -menuWidth

    // The panel takes the keyboard's focus once it is shown, Tab stays in the menu, and what had the
    // focus when it opened has it again when it closes.
    FocusFence {
        id: fence
        // Escape does what the back button and the backdrop do.
        escapeAction: FocusFence.Signals
        onEscaped: if (root.isOpen) root.menuClose()
    }
    function takeFocus() {
        Qt.callLater(() => {
            if (root.isOpen)
                fence.enter()
        })
    }

    onIsOpenChanged: {
        if (isOpen) {
            presenter.editFilter(parkingFilterStore)
            takeFocus()
        } else {
            fence.leave()
        }
    }
    Component.onCompleted: {
        if (isOpen) {
            presenter.editFilter(parkingFilterStore)
            takeFocus()
        }
    }
    Connections {
        target: root.presenter
        function onApplied(filter) {
            if (typeof root.applyAction === "function")
                root.applyAction(filter)
        }
    }

    Rectangle {
        id: backdrop
        objectName: "parking-filter-backdrop"
        anchors.fill: parent
        color: "gray"
        opacity: root.isOpen ? 0.3 : 0
        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation {
                    duration: 250
                }
                NumberAnimation {
                    easing.type: Easing.InQuad
                    duration: 200
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: root.isOpen
            onClicked: root.menuClose()
            Accessible.ignored: true
        }
    }

    ParkingFilterView {
        id: panel
        x: root.isOpen ? 0 : -root.menuWidth
        width: root.menuWidth
        height: root.height
        presenter: root.presenter
        menuClose: root.menuClose
        Behavior on x {
            NumberAnimation {
                duration: 350
                easing.type: Easing.InOutQuad
            }
        }
    }
}

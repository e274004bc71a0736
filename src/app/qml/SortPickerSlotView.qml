pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Parking

Item {
    id: slotView
    required property MapPresentationScreen screenView

    // Distance first; a tap on a row applies its order, outside the panel cancels.
    ParkingSortByPickerView {
        anchors.fill: parent
        sorbyItems: [0, 1]
        currentSelectedItem: slotView.screenView.parkingCardSlot.sortPickerSelection
        cancelBtnClick: () => slotView.screenView.screen.actions.cancelSortPicker()
        applyBtnClick: order => slotView.screenView.parkingCardSlot.applySortOrder(order)
    }
}

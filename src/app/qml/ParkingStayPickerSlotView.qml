// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Parking

// One sheet per opening, on a scratch copy of the stay made when it opened.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.parkingCardSlot.stayPicker ? [slotView.screenView.parkingCardSlot.stayPicker] : []
        delegate: ParkingSearchTimePicker {
            required property ParkingSearchTimePickerState modelData
            pickerState: modelData
            bottomSafeAreaInset: slotView.screenView.safeAreaBottom
            doneAction: () => slotView.screenView.parkingCardSlot.finishStayPicker()
        }
    }
}

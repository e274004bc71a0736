// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Stops

// One card view per open card: the slot's view state is made when the stop's store is, and goes with it.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.stopCardSlot.viewState ? [slotView.screenView.stopCardSlot.viewState] : []
        delegate: PointOfInterestDetailsCardView {
            required property StopCardViewState modelData
            viewState: modelData
            departureRows: slotView.screenView.departureRows
            timetableSteps: slotView.screenView.timetableSteps
            topPadding: slotView.screenView.screen.layers.availableTopSpace
            backButtonTop: slotView.screenView.backButtonTop
        }
    }
}

// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Guidance

// One screen per guidance run: a new guidance brings a new store and screen state.
Item {
    id: slotView
    required property MapPresentationScreen screenView
    readonly property GuidanceCardSlot guidanceCardSlot: screenView.guidanceCardSlot

    Repeater {
        model: slotView.guidanceCardSlot.store && slotView.guidanceCardSlot.viewState ? [slotView.guidanceCardSlot.store] : []
        delegate: TurnByTurnNavigationView {
            width: slotView.screenView.width
            height: slotView.screenView.height
            store: slotView.guidanceCardSlot.store
            viewState: slotView.guidanceCardSlot.viewState
            mapServices: slotView.guidanceCardSlot.mapServices
            safeAreaTop: slotView.screenView.safeAreaTop
            safeAreaBottom: slotView.screenView.safeAreaBottom
            endAction: finished => slotView.screenView.screen.actions.resetToHomeScreenFromTBT(finished)
        }
    }
}

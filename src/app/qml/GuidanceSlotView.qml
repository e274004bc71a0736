// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Guidance

// One screen per guidance run: a new guidance brings a new store and screen state.
Item {
    id: slotView
    required property MapPresentationScreen screenView
    readonly property GuidanceSlot guidanceSlot: screenView.guidanceSlot

    Repeater {
        model: slotView.guidanceSlot.store && slotView.guidanceSlot.viewState ? [slotView.guidanceSlot.store] : []
        delegate: TurnByTurnNavigationView {
            width: slotView.screenView.width
            height: slotView.screenView.height
            store: slotView.guidanceSlot.store
            viewState: slotView.guidanceSlot.viewState
            mapServices: slotView.guidanceSlot.mapServices
            safeAreaTop: slotView.screenView.safeAreaTop
            safeAreaBottom: slotView.screenView.safeAreaBottom
            endAction: finished => slotView.screenView.screen.actions.resetToHomeScreenFromTBT(finished)
        }
    }
}

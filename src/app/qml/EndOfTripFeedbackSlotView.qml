// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Guidance

Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.guidanceCardSlot.feedbackStore ? [slotView.screenView.guidanceCardSlot.feedbackStore] : []
        delegate: EndOfTripFeedbackView {
            width: slotView.screenView.width
            height: slotView.screenView.height
            feedbackStore: slotView.screenView.guidanceCardSlot.feedbackStore
            bottomInset: slotView.screenView.safeAreaBottom
            keyboardObserver: slotView.screenView.mapScreen.keyboardObserver
            closeAction: () => slotView.screenView.screen.actions.closeEndOfTripFeedback()
            skipAction: () => slotView.screenView.screen.actions.closeEndOfTripFeedback()
        }
    }
}

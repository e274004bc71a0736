// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Search

// One view per search store: the screen's view state is made with it.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.placeCardSlot.searchView ? [slotView.screenView.placeCardSlot.searchView] : []
        delegate: SearchDestinationView {
            required property SearchDestinationViewState modelData
            width: slotView.screenView.width
            height: slotView.screenView.height
            viewState: modelData
            topInset: slotView.screenView.safeAreaTop
            keyboardObserver: slotView.screenView.mapScreen.keyboardObserver
        }
    }
}

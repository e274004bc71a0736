pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Search

// One view per search store: the screen's view state is made with it.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.searchCards.searchView ? [slotView.screenView.searchCards.searchView] : []
        delegate: SearchDestinationView {
            required property SearchDestinationViewState modelData
            width: slotView.screenView.width
            height: slotView.screenView.height
            viewState: modelData
            topInset: slotView.screenView.safeAreaTop
        }
    }
}

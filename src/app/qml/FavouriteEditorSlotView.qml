// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Favourites

// One editor view per opening: the slot's view state is made when the editor opens.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.favouriteEditorCardSlot.viewState ? [slotView.screenView.favouriteEditorCardSlot.viewState] : []
        delegate: EditFavouriteView {
            required property EditFavouriteViewState modelData
            width: parent?.width ?? 0
            height: parent?.height ?? 0
            viewState: modelData
            mapStore: slotView.screenView.screen.mapStore
            safeAreaBottom: slotView.screenView.safeAreaBottom
        }
    }
}

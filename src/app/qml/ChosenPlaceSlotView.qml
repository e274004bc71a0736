pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Search

Item {
    id: slotView
    required property MapPresentationScreen screenView

    SearchResultDestinationDetailView {
        anchors.fill: parent
        cardState: slotView.screenView.placeCardSlot.chosenPlace
        mapStore: slotView.screenView.screen.mapStore
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Search

Item {
    id: slotView
    required property MapPresentationScreen screenView

    PinOnMapDestinationDetailView {
        anchors.fill: parent
        cardState: slotView.screenView.placeCardSlot.droppedPin
        mapStore: slotView.screenView.screen.mapStore
    }
}

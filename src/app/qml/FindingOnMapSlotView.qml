pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Search

Item {
    id: slotView
    required property MapPresentationScreen screenView

    FindingOnMapView {
        anchors.fill: parent
        mapStore: slotView.screenView.screen.mapStore
        backAction: () => slotView.screenView.screen.actions.backToDestinationOrJourneySearch()
        backButtonTop: slotView.screenView.backButtonTop
    }
}

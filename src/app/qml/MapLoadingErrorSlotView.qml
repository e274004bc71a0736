pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Map

Item {
    id: slotView
    required property MapPresentationScreen screenView

    MapLoadingErrorView {
        anchors.fill: parent
        retryClosure: () => slotView.screenView.screen.actions.retryMapLoading()
    }
}

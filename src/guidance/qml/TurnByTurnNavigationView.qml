pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Guidance

// The full-screen guidance screen: the guidance map under the instruction banner, the side buttons and
// the bottom card; at the destination the arrival card takes the overlays' place.
Item {
    id: root

    required property TurnByTurnNavigationStore store
    required property TurnByTurnNavigationViewState viewState
    // What the guidance map's controller is made with.
    required property TurnByTurnMapServices mapServices
    // A function taking whether the trip was finished; run when the user leaves guidance.
    property var endAction: null
    property real safeAreaTop: 0
    property real safeAreaBottom: 0
    readonly property real topTBTPaddingForFullscreen: 116
    readonly property bool arrived: coordinator.hasJourney && root.viewState.showArrivedViewPresented

    objectName: "guidance-view"

    // Guidance opens with the keyboard on END, and the arrival card on its done button: the card's
    // first control would be a map button, which is no place to start a trip from.
    // Run a turn later, when the view may be on its way out (a trip ended at once): then it does nothing.
    function placeFocus() {
        if (root.arrived) {
            if (arrivedView && typeof arrivedView.focusDone === "function")
                arrivedView.focusDone()
        } else if (bottomOverlay && typeof bottomOverlay.focusEnd === "function") {
            bottomOverlay.focusEnd()
        }
    }
    Component.onCompleted: Qt.callLater(root.placeFocus)
    onArrivedChanged: Qt.callLater(root.placeFocus)

    function end(finished) {
        if (typeof root.endAction === "function")
            root.endAction(finished)
    }

    TurnByTurnNavigationViewCooordinator {
        id: coordinator
        store: root.store
        viewState: root.viewState
    }

    TurnByTurnMapView {
        width: root.width
        height: Math.max(0, root.height - root.topTBTPaddingForFullscreen - root.safeAreaTop)
        store: root.store
        viewState: root.viewState
        services: root.mapServices
        topSafeAreaInset: root.safeAreaTop
    }

    Item {
        objectName: "guidance-overlays"
        anchors.fill: parent
        visible: !root.arrived

        Column {
            y: root.safeAreaTop
            width: parent.width
            spacing: 10

            TbTTopOverlayView {
                width: parent.width
                height: 100
                store: root.store
            }
            TbTRightOverlayView {
                width: parent.width
                store: root.store
            }
        }
        TbTBottomOverlayView {
            id: bottomOverlay
            anchors.fill: parent
            store: root.store
            lowPadding: Math.max(fullPadding, root.height - root.topTBTPaddingForFullscreen - root.safeAreaTop)
            endAction: () => root.end(root.store.isFinished)
        }
    }

    TurnByTurnNavigationArrivedView {
        id: arrivedView
        anchors.fill: parent
        visible: root.arrived
        z: 3
        destinationName: coordinator.destinationName
        destinationAddress: coordinator.destinationAddress
        endAction: () => root.end(true)
    }
}

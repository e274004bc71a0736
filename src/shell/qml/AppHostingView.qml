pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The window's content: the root view, the modal screen the root presents, and the alert layer above
// both.
Item {
    id: root

    required property AppHostingController controller

    objectName: "app-hosting-view"
    // Whether the screen under a modal is hidden, drawn by its still.
    property bool covered: false

    // What the alert lies over.
    Item {
        id: screen
        anchors.fill: parent

        // Tap handlers below a layer still see presses that the layer's own handlers passed on, so what
        // lies under a modal screen is off.
        AppContainerView {
            id: container
            anchors.fill: parent
            enabled: !root.controller.hasModal
            container: root.controller.view
        }
        // While a modal screen shows, what it lies over is off the accessibility bus and the keyboard's
        // way (a screen reader must not wander under a legend), and drawn in its place through a layer.
        ShaderEffectSource {
            objectName: "modal-still"
            anchors.fill: parent
            sourceItem: root.covered ? container : null
            visible: root.covered
            Accessible.ignored: true
        }

        // The keyboard's focus goes into the modal screen as it shows, Tab stays in it, Escape presses its
        // close button, and the focus goes back to where it was after.
        FocusScope {
            id: modalLayer
            objectName: "modal-layer"
            anchors.fill: parent
            visible: root.controller.hasModal

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.modalBackground
            }
            // Keeps taps off what lies under the modal: no control.
            MouseArea { anchors.fill: parent; Accessible.ignored: true }

            Loader {
                id: modalLoader
                anchors.fill: parent
                onLoaded: Qt.callLater(modalFence.enter)
            }
            FocusFence {
                id: modalFence
                escapeAction: FocusFence.PressesClose
            }
        }
    }

    Connections {
        target: root.controller
        function onModalChanged() {
            if (root.controller.hasModal) {
                modalLoader.setSource(root.controller.modal.view, root.controller.modal.properties)
                if (!root.covered) {
                    root.covered = true
                    ScreenCover.setShown(container, false)
                }
            } else {
                modalFence.leave()
                modalLoader.source = ""
                if (root.covered) {
                    root.covered = false
                    ScreenCover.setShown(container, true)
                }
            }
        }
    }

    AlertView {
        anchors.fill: parent
        controller: root.controller
        beneath: screen
    }
}

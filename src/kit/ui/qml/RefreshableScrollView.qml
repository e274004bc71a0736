pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A vertical scroll view with pull-to-refresh. Pulling the content down by more than 68 points arms
// it; letting the content come back above that line starts a refresh, during which a progress area of
// 68 points stays above the content. The refresh signal carries the completion to call when done.
Flickable {
    id: root

    // The device's facilities, for the haptic that arms the refresh.
    required property DeviceFacilities facilities
    property bool showsIndicators: true
    // The progress area's view, given the state in a property named refreshState; without one, a
    // spinner that turns while loading and stays in view, stopped, otherwise.
    property Component progress: null
    default property alias content: contentLayer.data
    readonly property alias refreshState: controller.state
    readonly property real threshold: controller.threshold

    signal refresh(RefreshCompletion completion)

    clip: true
    contentWidth: width
    contentHeight: body.height
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick

    RefreshController {
        id: controller
        facilities: root.facilities
        onRefresh: completion => root.refresh(completion)
        onStateChanged: {
            // Arming and starting are not animated; the return after a refresh is.
            const loading = controller.state === RefreshController.RefreshState.loading
            if (controller.state === RefreshController.RefreshState.waiting) {
                settle.restart()
            } else {
                settle.stop()
                body.lead = loading ? root.threshold : 0
            }
        }
    }

    onContentYChanged: controller.positionsChanged(-(contentY - originY), 0)

    NumberAnimation {
        id: settle
        target: body
        property: "lead"
        to: 0
        duration: 250
        easing.type: Easing.InOutQuad
    }

    Item {
        id: body
        // How far the content sits below the top: the progress area's height while loading.
        property real lead: 0

        width: root.width
        height: lead + contentLayer.childrenRect.height

        Item {
            id: contentLayer
            objectName: root.objectName + "-content"
            y: body.lead
            width: parent.width
            height: childrenRect.height
        }

        Item {
            id: progressArea
            objectName: root.objectName + "-progress"
            y: body.lead - root.threshold
            width: parent.width
            height: root.threshold

            Rectangle {
                objectName: root.objectName + "-progress-background"
                anchors.fill: parent
                color: Theme.colors.listViewBackground
            }
            RefreshActivityIndicator {
                objectName: "refresh-activity-indicator"
                anchors.centerIn: parent
                visible: root.progress === null
                isAnimating: controller.state === RefreshController.RefreshState.loading
                hidesWhenStopped: false
            }
            Item {
                id: progressView
                anchors.fill: parent

                // A repeater rather than a loader: it can make components bound to the file that
                // declares them.
                Repeater {
                    model: root.progress !== null ? 1 : 0
                    delegate: root.progress
                    onItemAdded: (index, item) => {
                        item.anchors.centerIn = progressView
                        item.refreshState = Qt.binding(() => controller.state)
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: root.objectName + "-indicator"
        visible: root.showsIndicators && root.moving && root.contentHeight > root.height
        parent: root
        x: root.width - 5
        y: root.height * Math.max(0, root.visibleArea.yPosition)
        width: 3
        height: root.height * Math.min(1, root.visibleArea.heightRatio)
        radius: 1.5
        color: Theme.colors.gray
        opacity: 0.6
    }
}

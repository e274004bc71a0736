pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The top of a card: a grab bar when the card can be dragged, a close button at the top right when
// there is a close action, then the card's own header content, on a background whose top corners are
// rounded, with a soft shadow cast upwards. It draws over the card body below it.
Item {
    id: root

    property bool isDraggable: false
    // A function without arguments, or null for no close button.
    property var closeAction: null
    // The header content, stacked in a column as wide as the header.
    default property alias content: contentColumn.data

    readonly property bool hasCloseButton: typeof root.closeAction === "function"

    objectName: "card-header"
    width: parent ? parent.width : implicitWidth
    implicitWidth: contentColumn.implicitWidth
    implicitHeight: stack.implicitHeight
    z: 1

    SoftShadow {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        radius: 10
        blur: 3
        offsetY: -1
    }
    RoundedCorner {
        objectName: "card-header-background"
        anchors.fill: parent
        radius: 10
        corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
        color: Theme.colors.HeaderCarBG
    }

    Column {
        id: stack
        width: root.width
        spacing: 8

        Item {
            id: topRow
            objectName: "card-header-top-row"
            width: root.width
            // The close button's row keeps 4 points below it even when it is empty.
            height: Math.max(grabBar.shown ? grabBar.implicitHeight : 0,
                             (closeButton.shown ? 16 + closeButton.height : 0) + 4)

            GrabBar {
                id: grabBar
                objectName: "card-header-grab-bar"
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property bool shown: root.isDraggable
                visible: shown
                topPadding: 16
                Accessible.ignored: true
            }
            CardCloseButton {
                id: closeButton
                x: root.width - 16 - width
                y: 16
                readonly property bool shown: root.hasCloseButton
                visible: shown
                action: root.closeAction
            }
        }
        Column {
            id: contentColumn
            objectName: "card-header-content"
            width: root.width
        }
    }
}

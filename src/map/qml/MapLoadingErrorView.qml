pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// What the map screen shows in the map's place while its map-error card is up: a message and a retry
// button, centred a fifth of the way down.
Rectangle {
    id: root

    // Run by the retry button.
    required property var retryClosure

    objectName: "map-loading-error"
    color: Theme.colors.MapAreaBackground

    Column {
        objectName: "map-loading-error-content"
        anchors.top: parent.top
        anchors.topMargin: root.height * 0.2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 6

        Text {
            objectName: "map-loading-error-message"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: Theme.text("error_map_loading")
            font: Theme.font(15, "medium")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: messageMetrics.height + 5
            color: Theme.colors.GrayTextColor

            FontMetrics {
                id: messageMetrics
                font: Theme.font(15, "medium")
            }
        }

        Item {
            id: button
            objectName: "map-loading-error-retry"
            readonly property string title: Theme.capitalized(Theme.text("error_POI_Action_title"))
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, label.implicitWidth + 16)
            height: label.implicitHeight + 16

            Accessible.name: button.title

            Text {
                id: label
                objectName: "map-loading-error-retry-title"
                anchors.fill: parent
                anchors.margins: 8
                text: button.title
                font: Theme.font(16, "regular")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                lineHeightMode: Text.FixedHeight
                lineHeight: labelMetrics.height + 5
                color: Theme.colors.blue
                opacity: tap.pressed ? 0.4 : 1.0

                FontMetrics {
                    id: labelMetrics
                    font: Theme.font(16, "regular")
                }
            }

            Pressable {
                id: tap
                radius: 4
                onActivated: root.retryClosure()
            }
        }
    }
}

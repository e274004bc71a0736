pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The grey capsule telling that the map area has no parking results; drawn, and taking room, only
// while presented.
Item {
    id: root

    required property bool presented

    objectName: "no-parking-notice"
    visible: presented
    implicitWidth: presented ? capsule.width : 0
    implicitHeight: presented ? capsule.height : 0

    BlurredShadow {
        anchors.fill: capsule
        source: capsule
        verticalOffset: 1
        radius: 4
        samples: 9
        color: Qt.rgba(0, 0, 0, 0.22)
    }

    Rectangle {
        id: capsule
        width: label.implicitWidth + 34
        height: 40
        radius: 20
        color: "#E8EAEE"

        ParkingText {
            id: label
            objectName: "no-parking-notice-text"
            anchors.centerIn: parent
            text: Theme.text("no_parking_result_in_this_area")
            color: Theme.colors.ParkingSecondaryTextColor
            font: Theme.font(13, "medium")
            lineSpacing: 9
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.min(implicitWidth, Math.max(0, root.maximumTextWidth))
        }
    }

    // The room the placing view gives the capsule; the text is cut beyond it.
    property real maximumTextWidth: Infinity
}

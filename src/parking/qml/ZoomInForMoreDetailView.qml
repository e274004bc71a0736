pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The sheet asking the user to zoom in to see parking: a hand icon, a heading and a line of
// explanation at the top centre, on the system background with a soft shadow along its top edge. A
// screen reader reads the heading and the line; the icon says nothing they do not.
Item {
    id: root

    objectName: "zoom-in-notice"
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    // Only its shadow shows: the background covers the rest.
    BlurredShadow {
        anchors.fill: backdrop
        source: backdrop
        verticalOffset: -1
        radius: 3
        samples: 7
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: Theme.colors.HeaderCarBG
        radius: 10
        // The lower corners are square.
        Rectangle {
            id: squareBottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(parent.height, parent.radius)
            color: parent.color
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.appSystemBackground
    }

    Column {
        id: column
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Item {
            width: 1
            height: 29
        }
        // Drawn in the hand's colour set: the drawing's own navy is lost on the dark sheet.
        TintedImage {
            objectName: "zoom-in-notice-image"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 25
            height: 29
            source: Theme.image("hand_zoom_in_ic")
            color: Theme.colors.HandIcon
        }
        Item {
            width: 1
            height: 12
        }
        ParkingText {
            objectName: "zoom-in-notice-title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Theme.text("nearby_parking_zooming")
            font: Theme.font(20, "medium")
            lineSpacing: 4
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: 1
            height: 4
        }
        ParkingText {
            objectName: "zoom-in-notice-detail"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Theme.text("nearby_parking_to_view_parking_areas")
            color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.7)
            font: Theme.font(12)
            lineSpacing: 4
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Guidance

// The banner across the top of guidance: the next manoeuvre's icon, its instruction and the distance
// to it; while a new route is requested, the waiting icon and the rerouting text instead.
Item {
    id: root

    required property TurnByTurnNavigationStore store
    readonly property bool showWaitingForReroute: banner.showWaitingForReroute
    readonly property color textColor: Theme.colors.TopOverlayText ?? Theme.colors.appTextColor

    objectName: "guidance-banner"
    implicitHeight: 100

    TbTTopOverlayState {
        id: banner
        store: root.store
    }

    Rectangle {
        objectName: "guidance-banner-plate"
        x: 10
        y: 5
        width: root.width - 20
        height: root.height - 10
        radius: 9
        color: Theme.colors.TopOverlayBackground ?? Theme.colors.appSystemBackground
    }

    Row {
        objectName: "guidance-banner-content"
        visible: banner.hasDirection
        x: 20
        width: root.width - 40
        height: root.height
        spacing: 5

        TintedImage {
            objectName: "guidance-banner-icon"
            anchors.verticalCenter: parent.verticalCenter
            width: 60
            height: 60
            source: root.showWaitingForReroute ? Theme.image("waiting") : banner.iconSource
            color: root.textColor
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 65
            spacing: 4

            Text {
                objectName: "guidance-banner-instruction"
                width: parent.width - 5
                x: 5
                height: 60
                verticalAlignment: Text.AlignVCenter
                text: root.showWaitingForReroute ? Theme.text("rerouting") : banner.instruction
                color: root.textColor
                font: Theme.font(28, "semibold")
                fontSizeMode: Text.Fit
                minimumPixelSize: 14
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "guidance-banner-distance"
                visible: !root.showWaitingForReroute && banner.distanceForward > 0
                x: 5
                text: banner.distanceForwardString
                color: root.textColor
                font: Theme.font(18, "medium")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}

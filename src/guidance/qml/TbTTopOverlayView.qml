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
    readonly property color textColor: Theme.colors.TopOverlayText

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
        color: Theme.colors.TopOverlayBackground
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

            // The instruction at its full size, up to two lines: the shown line takes its height up
            // to 60 points and shrinks the text only beyond that.
            Text {
                id: fullInstruction
                visible: false
                width: instruction.width
                topPadding: instruction.topPadding
                text: instruction.text
                font: instruction.font
                wrapMode: instruction.wrapMode
                maximumLineCount: instruction.maximumLineCount
                lineHeightMode: instruction.lineHeightMode
                lineHeight: instruction.lineHeight
            }
            Text {
                id: instruction
                objectName: "guidance-banner-instruction"
                width: parent.width - 5
                x: 5
                topPadding: 5
                height: Math.min(60, fullInstruction.implicitHeight)
                verticalAlignment: Text.AlignVCenter
                text: root.showWaitingForReroute ? Theme.text("rerouting") : banner.instruction
                color: root.textColor
                font: Theme.font(28, "semibold")
                // 5 points between the lines at the full size.
                lineHeightMode: Text.ProportionalHeight
                lineHeight: (lineMetrics.height + 5) / lineMetrics.height
                fontSizeMode: Text.Fit
                minimumPixelSize: 14
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text

                FontMetrics {
                    id: lineMetrics
                    font: instruction.font
                }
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

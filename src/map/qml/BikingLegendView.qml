pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The cycling legend: the four levels of traffic stress of the cycling map. The main edition draws
// four solid lines in its own palette and no descriptions; the other editions draw solid lines, dashes
// and dots and describe each level. Presented as a modal; it closes itself.
Item {
    id: root

    readonly property bool isLumra: Legends.isLumraFlavour
    readonly property var cases: ["lts1", "lts2", "lts3", "lts4"]
    // The panel may always grow to its limit, and beyond it to show all of a taller content.
    readonly property real maximumHeight: Math.max(isLumra ? 320 : 480, panel.fittingHeight)

    objectName: "biking-legend"

    LegendPanel {
        id: panel
        objectName: "biking-legend-panel"
        x: 20
        width: root.width - 40
        height: Math.min(root.maximumHeight, root.height - 80 - 16)
        anchors.verticalCenter: parent.verticalCenter
        rowsLeadingInset: 24
        onCloseTapped: Legends.close()

        header: Item {
            width: parent.width
            height: title.height + 24

            LegendText {
                id: title
                objectName: "biking-legend-title"
                x: 26
                width: Math.min(implicitWidth, parent.width - 26)
                text: Theme.text("map_bikeLegend_title")
                font: Theme.font(18, "bold")
                horizontalAlignment: Text.AlignHCenter
                lineSpacing: 5
            }
        }

        Column {
            width: parent.width
            spacing: 8

            Repeater {
                model: root.cases

                Column {
                    id: level

                    required property string modelData
                    required property int index
                    readonly property color lineColor:
                        Legends.colors[(root.isLumra ? "lumraCycleLts" : "cycleLts") + (index + 1)]
                    // Solid, except the other editions' third (dashes) and fourth (dots) levels.
                    readonly property int dashes: root.isLumra || index < 2 ? 1 : (index === 2 ? 5 : 8)

                    width: parent.width
                    spacing: 8

                    Row {
                        objectName: "biking-legend-line-" + level.modelData
                        spacing: level.dashes === 5 ? 8 : 4

                        Repeater {
                            model: level.dashes

                            Rectangle {
                                width: level.dashes === 1 ? 61 : (level.dashes === 5 ? 8 : 5)
                                height: 5
                                radius: 2.5
                                color: level.lineColor
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: levelTitle.height + (root.isLumra ? 16 : 0)

                        LegendText {
                            id: levelTitle
                            objectName: "biking-legend-title-" + level.modelData
                            width: parent.width - 20
                            text: Theme.text("map_bikeLegend_title" + (level.index + 1))
                            font: Theme.font(12, "bold")
                            lineSpacing: 5
                        }
                    }

                    Item {
                        readonly property bool shown: !root.isLumra
                        visible: shown
                        width: parent.width
                        height: shown ? description.height + 16 : 0

                        LegendText {
                            id: description
                            objectName: "biking-legend-description-" + level.modelData
                            width: parent.width - 20
                            text: Theme.text("map_bikeLegend_desc" + (level.index + 1))
                            font: Theme.font(12, "regular")
                            lineSpacing: 5
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The public-transport legend: one row per kind of stop icon, the night-network row with a small
// badge on the bus icon. Presented as a modal; it closes itself.
Item {
    id: root

    // Each row's id is also the key of its title.
    readonly property var rows: [
        { id: "train_stations", image: "POI_Map_Icon_Train", supportNightService: false },
        { id: "tram_stops", image: "POI_Map_Icon_Tram", supportNightService: false },
        { id: "bus_stops", image: "POI_Map_Icon_Bus", supportNightService: false },
        { id: "night_network_services", image: "POI_Map_Icon_Bus", supportNightService: true },
        { id: "regional_train_coach", image: "POI_Map_IconRegional_Train", supportNightService: false },
        { id: "ferry_wharves", image: "POI_Map_Icon_Ferry_Stop", supportNightService: false }
    ]
    // The panel may always grow to its limit, and beyond it to show all of a taller content.
    readonly property real maximumHeight: Math.max(380, panel.fittingHeight)

    objectName: "public-transport-legend"

    LegendPanel {
        id: panel
        objectName: "public-transport-legend-panel"
        x: 20
        width: root.width - 40
        height: Math.min(root.maximumHeight, root.height - 16)
        anchors.verticalCenter: parent.verticalCenter
        rowsLeadingInset: 26
        rowsTrailingInset: 28
        onCloseTapped: Legends.close()

        header: Item {
            width: parent.width
            height: title.height + 24

            Text {
                id: title
                objectName: "public-transport-legend-title"
                x: 26
                width: Math.min(implicitWidth, parent.width - 26)
                text: Theme.text("public_transport")
                font: Theme.font(18, "medium")
                color: Theme.colors.appTextColor
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Column {
            width: parent.width
            spacing: 15

            Repeater {
                model: root.rows

                Item {
                    id: row

                    required property var modelData

                    objectName: "public-transport-legend-row-" + modelData.id
                    width: parent.width
                    height: Math.max(icon.height, rowTitle.height)

                    Item {
                        id: icon
                        width: 27
                        height: 27
                        anchors.verticalCenter: parent.verticalCenter

                        Image {
                            objectName: row.objectName + "-icon"
                            anchors.fill: parent
                            source: Theme.image(row.modelData.image)
                            sourceSize: Qt.size(54, 54)
                            fillMode: Image.PreserveAspectFit
                        }

                        Item {
                            objectName: row.objectName + "-night-badge"
                            visible: row.modelData.supportNightService
                            x: parent.width - width
                            width: 10
                            height: 10

                            Rectangle {
                                anchors.fill: parent
                                radius: 5
                                color: Theme.colors.appTextColor
                            }
                            TintedImage {
                                x: 1 + 2
                                y: 1
                                width: 8
                                height: 8
                                source: Theme.image("POI_Night_Service")
                                color: Theme.colors.appSystemBackground
                            }
                        }
                    }

                    LegendText {
                        id: rowTitle
                        objectName: row.objectName + "-title"
                        x: icon.width + 8
                        width: Math.min(implicitWidth, row.width - x - 20)
                        anchors.verticalCenter: parent.verticalCenter
                        text: Theme.text(row.modelData.id)
                        font: Theme.font(12, "regular")
                        lineSpacing: 5
                    }
                }
            }
        }
    }
}

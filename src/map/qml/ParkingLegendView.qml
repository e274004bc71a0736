pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The parking legend: a section per parking kind, with the three car-park pins or the three colours of
// on-street parking. Presented as a modal; it closes itself, and its first closing after the automatic
// showing starts the pulse hint around the legend button.
Item {
    id: root

    readonly property var offStreetRows: [
        { id: "plOffStreetRate", image: "icn-parking-pin_price_active", key: "map_parkingLegend_off_street_lts1" },
        { id: "plOffStreetNotProvided", image: "icn-parking-pin_P_active", key: "map_parkingLegend_off_street_lts3" },
        { id: "plOffStreetClosed", image: "icn-parking-pin_closed_active", key: "map_parkingLegend_off_street_lts4" }
    ]
    readonly property var onStreetRows: [
        { id: "plAvailabilityLikely", color: "availabilityLikely", key: "map_parkingLegend_on_street_lts1" },
        { id: "plBusy", color: "busy", key: "map_parkingLegend_on_street_lts2" },
        { id: "plOnStreetNotProvided", color: "notProvided", key: "map_parkingLegend_on_street_lts3" }
    ]

    objectName: "parking-legend"

    component RowText: LegendText {
        font: Theme.font(12, "regular")
        lineSpacing: 5
    }

    LegendPanel {
        id: panel
        objectName: "parking-legend-panel"
        x: 38
        width: root.width - 76
        // Whatever the content, up to the screen's height.
        height: Math.min(root.height, 474)
        anchors.verticalCenter: parent.verticalCenter
        onCloseTapped: Legends.closeParkingLegend()

        header: Column {
            x: 26
            width: parent.width - 52
            spacing: 9
            bottomPadding: 24

            Text {
                objectName: "parking-legend-title"
                width: Math.min(implicitWidth, parent.width)
                text: Theme.text("map_parkingLegend_title")
                font: Theme.font(18, "medium")
                color: Theme.colors.appTextColor
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            LegendText {
                objectName: "parking-legend-subtitle"
                width: parent.width
                text: Theme.text("map_parkingLegend_subtitle")
                font: Theme.font(12, "regular")
                lineSpacing: 4 / 3
            }
        }

        Column {
            x: 26
            width: parent.width - 52
            spacing: 10

            // One section per parking kind, in the table's order: its pins' states or its lines' colours.
            Repeater {
                model: Legends.parkingKinds

                Column {
                    id: section

                    required property var modelData
                    required property int index

                    width: parent.width
                    spacing: 10

                    Text {
                        objectName: "parking-legend-" + section.modelData.name + "-title"
                        width: parent.width
                        topPadding: section.index > 0 ? 24 : 0
                        text: Theme.text(section.modelData.titleKey)
                        font: Theme.font(12, "medium")
                        color: Theme.colors.appTextColor
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Repeater {
                        model: section.modelData.shape === "pins" ? root.offStreetRows : []

                        Item {
                            id: offStreetRow

                            required property var modelData

                            objectName: "parking-legend-" + modelData.id
                            width: parent.width
                            height: Math.max(pin.height, offStreetText.height)

                            Image {
                                id: pin
                                objectName: offStreetRow.objectName + "-pin"
                                anchors.verticalCenter: parent.verticalCenter
                                source: Theme.image(offStreetRow.modelData.image)

                                Text {
                                    objectName: offStreetRow.objectName + "-rate-label"
                                    visible: offStreetRow.modelData.id === "plOffStreetRate"
                                    anchors.centerIn: parent
                                    text: Legends.textOrKey("$12")
                                    font: Theme.font(10, "medium")
                                    color: Legends.colors.price
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }

                            RowText {
                                id: offStreetText
                                objectName: offStreetRow.objectName + "-text"
                                x: pin.width + 8
                                width: Math.min(implicitWidth, offStreetRow.width - x - 20)
                                anchors.verticalCenter: parent.verticalCenter
                                text: Theme.text(offStreetRow.modelData.key)
                            }
                        }
                    }

                    Repeater {
                        model: section.modelData.shape === "lines" ? root.onStreetRows : []

                        Item {
                            id: onStreetRow

                            required property var modelData

                            objectName: "parking-legend-" + modelData.id
                            width: parent.width
                            height: Math.max(24, onStreetText.height)

                            Rectangle {
                                id: capsule
                                objectName: onStreetRow.objectName + "-line"
                                width: 23
                                height: 4
                                radius: 2
                                anchors.verticalCenter: parent.verticalCenter
                                color: Legends.colors[onStreetRow.modelData.color]
                            }

                            RowText {
                                id: onStreetText
                                objectName: onStreetRow.objectName + "-text"
                                x: capsule.width + 8
                                width: Math.min(implicitWidth, onStreetRow.width - x - 20)
                                anchors.verticalCenter: parent.verticalCenter
                                text: Theme.text(onStreetRow.modelData.key)
                            }
                        }
                    }
                }
            }
        }
    }
}

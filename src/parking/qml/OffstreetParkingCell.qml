pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking

// One row of the off-street list: the car park's name and the stay's price (only while it is open for
// the stay), its address, its status for the stay with the day's hours, and the travel estimate.
Item {
    id: root

    property int index: 0
    property var poi
    property var etaInfo
    property var fromLoc
    property var startParkingAt
    property var endParkingAt
    property bool hasUserLocation: false
    // The list the row belongs to: its clock judges the stay.
    property OffStreetParkingList list

    readonly property offstreetParkingCellContent content: {
        root.poi
        return OffstreetParkingCellPresenter.content(root.poi, root.etaInfo, root.startParkingAt,
                                                     root.endParkingAt, root.hasUserLocation, root.list)
    }
    // What a screen reader says of the row, which the list's tap area reads as one element.
    readonly property string spokenText: {
        const hours = root.content.hours
        const parts = [root.content.name, root.content.priceText]
        if (root.content.showsAddress)
            parts.push(root.content.address)
        parts.push(hours.hasHours ? hours.statusText + " " + hours.hoursText + hours.closeText : hours.statusText)
        if (root.content.showsEstimate)
            parts.push(root.content.estimateText)
        return parts.filter(part => String(part ?? "") !== "").join(", ")
    }
    readonly property color textColor: Theme.colors.appTextColor
    readonly property color secondaryColor: Theme.colors.ParkingSecondaryTextColor

    objectName: "offstreet-cell-" + index
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            width: parent.width
            height: Math.max(icon.height, texts.implicitHeight) + 20

            TintedImage {
                id: icon
                x: 16
                y: 10 - 2
                width: 22
                height: 22
                source: Theme.image("map_filter_parking_icon")
                color: root.textColor
                Accessible.ignored: true
            }
            Column {
                id: texts
                x: icon.x + icon.width + 6
                y: 10
                width: parent.width - x - 22
                spacing: 5

                // The name, then the price at the trailing edge.
                Item {
                    width: parent.width
                    height: Math.max(name.height, price.height)
                    ParkingText {
                        Accessible.ignored: true
                        id: name
                        objectName: root.objectName + "-name"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - price.implicitWidth - 8)
                        text: root.content.name
                        font: Theme.font(16, "medium")
                        lineSpacing: 5
                        wrapMode: Text.Wrap
                    }
                    ParkingText {
                        Accessible.ignored: true
                        id: price
                        objectName: root.objectName + "-price"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.content.priceText
                        font: Theme.font(16)
                    }
                }
                // The address and the hours line, then the estimate at the trailing edge.
                Item {
                    width: parent.width
                    height: Math.max(details.implicitHeight, estimate.shown ? estimate.height : 0)
                    Column {
                        id: details
                        width: parent.width - (estimate.shown ? estimate.width + 8 : 0)
                        spacing: 5
                        ParkingText {
                            Accessible.ignored: true
                            objectName: root.objectName + "-address"
                            visible: root.content.showsAddress
                            width: parent.width
                            text: root.content.address
                            font: Theme.font(14)
                            lineSpacing: 7
                            wrapMode: Text.Wrap
                        }
                        Row {
                            objectName: root.objectName + "-hours"
                            topPadding: 3
                            spacing: 0
                            ParkingText {
                                Accessible.ignored: true
                                objectName: root.objectName + "-status"
                                text: root.content.hours.statusText
                                color: root.content.hours.hasHours ? root.content.hours.statusColor : root.secondaryColor
                                font: Theme.font(12)
                                lineSpacing: 8
                            }
                            ParkingText {
                                Accessible.ignored: true
                                objectName: root.objectName + "-hours-text"
                                visible: root.content.hours.hasHours
                                text: root.content.hours.hoursText + root.content.hours.closeText
                                font: Theme.font(12)
                                lineSpacing: 8
                            }
                        }
                    }
                    Row {
                        id: estimate
                        objectName: root.objectName + "-estimate"
                        readonly property bool shown: root.content.showsEstimate
                        visible: shown
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        spacing: 4
                        TintedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: root.content.nearbyDestination ? 7 : 12
                            height: root.content.nearbyDestination ? 13 : 10
                            source: Theme.image(root.content.walks ? "Walk_Icon" : "Car_Icon")
                            color: root.secondaryColor
                            Accessible.ignored: true
                        }
                        ParkingText {
                            Accessible.ignored: true
                            text: root.content.estimateText
                            color: Theme.colors.secondaryAppTextColor
                            font: Theme.font(14)
                        }
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "#D2D5DF"
        }
    }
}

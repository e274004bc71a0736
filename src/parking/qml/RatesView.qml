import QtQuick
import Lumra.Kit
import Lumra.Parking

// The rates of an off-street car park: the title and the first option; a link beside the title
// expands the table to every option and collapses it again.
Item {
    id: root

    // parking::RateOptionRow values, in the backend's order.
    required property var parkingOptions
    property font titleTextFont: Theme.font(12)
    property bool showMore: false

    readonly property color linkColor: Theme.colors.VESKAHighlightLinkColor
    readonly property color secondaryColor: Theme.colors.ParkingSecondaryTextColor

    objectName: "parking-rates"
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(title.height, link.height) + 5

            ParkingText {
                id: title
                objectName: "parking-rates-title"
                y: 5
                text: Theme.text("title_rates")
                font: root.titleTextFont
                color: root.secondaryColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item {
                id: link
                objectName: "parking-rates-more"
                visible: root.showMore || root.parkingOptions.length >= 2
                anchors.right: parent.right
                y: 5
                width: linkRow.width
                height: linkRow.height
                Accessible.name: linkText.text

                Pressable {
                    radius: 4
                    onActivated: root.showMore = !root.showMore
                }
                Row {
                    id: linkRow
                    spacing: 4
                    ParkingText {
                        id: linkText
                        objectName: "parking-rates-more-text"
                        text: Theme.text(root.showMore ? "title_less" : "parking_detail_view_more")
                        font: Theme.font(13)
                        color: root.linkColor
                    }
                    TintedImage {
                        objectName: "parking-rates-more-arrow"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 6
                        rotation: root.showMore ? 180 : 0
                        source: Theme.image("Arrow_down")
                        color: root.linkColor
                    }
                }
            }
        }

        Loader {
            active: root.parkingOptions.length > 0
            width: parent.width
            sourceComponent: rateRow
            onLoaded: {
                item.modelData = Qt.binding(() => root.parkingOptions[0])
                item.index = 0
            }
        }

        Column {
            objectName: "parking-rates-more-options"
            visible: root.showMore
            width: parent.width
            spacing: 0
            Repeater {
                model: root.showMore ? root.parkingOptions.slice(1) : []
                delegate: Column {
                    id: moreRow
                    required property var modelData
                    required property int index
                    width: parent.width
                    Item {
                        width: 1
                        height: 8
                    }
                    Loader {
                        width: parent.width
                        sourceComponent: rateRow
                        onLoaded: {
                            item.modelData = Qt.binding(() => moreRow.modelData)
                            item.index = moreRow.index + 1
                        }
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                    Rectangle {
                        objectName: "parking-rates-divider-" + (moreRow.index + 1)
                        visible: moreRow.index < root.parkingOptions.length - 2
                        width: parent.width
                        height: 1
                        color: "#D2D5DF"
                    }
                }
            }
        }
    }

    Component {
        id: rateRow
        Column {
            id: option
            property var modelData: ({ name: "", notes: "", singlePrice: true, priceText: "", prices: [] })
            property int index: 0
            objectName: "parking-rate-" + index
            width: parent ? parent.width : 0
            spacing: 4

            Item {
                readonly property bool shown: option.modelData.singlePrice
                visible: shown
                width: parent.width
                height: shown ? Math.max(singleName.height, singlePrice.height) : 0
                // A rate is read with its price.
                Accessible.role: Accessible.StaticText
                Accessible.name: singleName.text + ", " + singlePrice.text
                ParkingText {
                    id: singleName
                    objectName: option.objectName + "-name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - singlePrice.width - 8
                    text: option.modelData.name
                    font: Theme.font(15, "medium")
                    wrapMode: Text.Wrap
                }
                ParkingText {
                    id: singlePrice
                    objectName: option.objectName + "-price"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.modelData.priceText
                    font: Theme.font(15, "medium")
                }
            }
            ParkingText {
                objectName: option.objectName + "-title"
                visible: !option.modelData.singlePrice
                width: parent.width
                text: option.modelData.name
                font: Theme.font(15, "medium")
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ParkingText {
                objectName: option.objectName + "-notes"
                visible: option.modelData.notes !== ""
                width: parent.width
                text: option.modelData.notes
                font: Theme.font(12)
                color: root.secondaryColor
                lineSpacing: option.modelData.singlePrice ? 4 : 5
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                visible: !option.modelData.singlePrice
                width: 1
                height: 10
            }
            Column {
                visible: !option.modelData.singlePrice
                width: parent.width
                spacing: 10
                Repeater {
                    model: option.modelData.singlePrice ? [] : option.modelData.prices
                    delegate: Item {
                        id: line
                        required property var modelData
                        required property int index
                        objectName: option.objectName + "-line-" + index
                        width: parent.width
                        height: Math.max(label.height, amount.height)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: label.text + ", " + amount.text
                        ParkingText {
                            id: label
                            width: parent.width - amount.width - 10
                            text: line.modelData.label
                            font: Theme.font(15)
                            wrapMode: Text.Wrap
                        }
                        ParkingText {
                            id: amount
                            objectName: line.objectName + "-price"
                            anchors.right: parent.right
                            text: line.modelData.priceText
                            font: Theme.font(15, "medium")
                        }
                    }
                }
            }
        }
    }
}

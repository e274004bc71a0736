pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// One partner offer: a card with the banner picture over a bar with the partner's round logo, the
// title with the link button, and the subtitle; then a 20-point gap, and under the last offer a
// hairline.
Column {
    id: root

    // The offer (the cell's data) as OfferDiscountStore gives it: id, imgUrl, avatar, mainTitle,
    // subTitle, sharingLink. Not named data: that is every item's list of children.
    required property var offer
    property bool isLast: false
    // Called with the offer's address when its link button is pressed.
    property var openOfferDiscountCallback: null
    // The main screen's width.
    property real screenWidth: 390

    readonly property real cardWidth: screenWidth - 32

    function openLink() {
        if (root.openOfferDiscountCallback)
            root.openOfferDiscountCallback(root.offer.sharingLink)
    }

    objectName: "offer-cell-" + (offer.id ?? "")
    width: cardWidth
    spacing: 0

    Item {
        width: root.cardWidth
        height: 217

        // The shadow: black at 15 %, 1 point down, blurred over about 4 points.
        Repeater {
            model: 4
            delegate: Rectangle {
                required property int index
                x: -index
                y: 1 - index
                width: root.cardWidth + 2 * index
                height: 217 + 2 * index
                radius: 4 + index
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.15 * (4 - index) / 10)
            }
        }
        Rectangle {
            id: card
            objectName: root.objectName + "-card"
            anchors.fill: parent
            radius: 4
            color: Theme.colors.OfferCellBackground
            clip: true

            Image {
                objectName: root.objectName + "-banner"
                width: root.cardWidth
                height: 148
                // Drawn at the card's size once that is known: the cell is made before the list is laid
                // out. The offers lie below the dashboard's fold, so they are drawn off the main thread.
                source: root.cardWidth > 0 ? Theme.image(root.offer.imgUrl ?? "") : ""
                sourceSize: Qt.size(width * 2, height * 2)
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                clip: true
            }
            Row {
                y: 148
                x: 8
                width: root.cardWidth - 16 - 3
                height: 69
                spacing: 8

                Rectangle {
                    width: 37
                    height: 37
                    radius: 18.5
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    color: "transparent"

                    Image {
                        objectName: root.objectName + "-logo"
                        anchors.fill: parent
                        source: Theme.image(root.offer.avatar ?? "")
                        sourceSize: Qt.size(74, 74)
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                    }
                }
                Column {
                    width: parent.width - 37 - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    Item {
                        width: parent.width
                        height: Math.max(title.height, link.height)

                        Text {
                            id: title
                            objectName: root.objectName + "-title"
                            width: parent.width - link.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.offer.mainTitle ?? ""
                            color: Theme.colors.appTextColor
                            font: Theme.font(16, "regular")
                            maximumLineCount: 1
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            lineHeightMode: Text.FixedHeight
                            lineHeight: font.pixelSize + 5
                            elide: Text.ElideNone
                        }
                        Image {
                            id: link
                            objectName: root.objectName + "-link"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 19
                            height: 19
                            source: Theme.image("icnExternalLink")
                            sourceSize: Qt.size(38, 38)
                            fillMode: Image.PreserveAspectFit
                            Accessible.name: root.offer.mainTitle ?? ""
                            Accessible.description: root.offer.subTitle ?? ""

                            Pressable { radius: 4; tapMargin: 12; onActivated: root.openLink() }
                        }
                    }
                    Text {
                        objectName: root.objectName + "-subtitle"
                        width: parent.width
                        text: root.offer.subTitle ?? ""
                        color: Theme.colors.appTextColor
                        font: Theme.font(12, "regular")
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        lineHeightMode: Text.FixedHeight
                        lineHeight: font.pixelSize + 4
                    }
                }
            }
        }
    }
    Item {
        width: root.cardWidth
        height: 20
    }
    Rectangle {
        objectName: root.objectName + "-hairline"
        visible: root.isLast
        width: root.cardWidth
        height: 0.5
        color: Theme.colors.gray
        opacity: 0.36
    }
}

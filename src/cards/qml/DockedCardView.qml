pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A card that sits still at the bottom of the screen: its content as wide as the screen, with the two
// top corners rounded, below a gap of topPadding.
CardContainingView {
    id: root

    property real topPadding: 0
    // One item: it is given the screen's width and keeps its own height.
    default property Item cardContent: null

    objectName: "docked-card"
    alignBottom: true

    content: Item {
        objectName: "docked-card-frame"
        width: root.width
        height: root.topPadding + clip.height

        CardCornerClip {
            id: clip
            objectName: "docked-card-clip"
            y: root.topPadding
            width: parent.width
            height: root.cardContent ? root.cardContent.height : 0
            radius: 20
            corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
        }
    }

    onCardContentChanged: placeCard()
    Component.onCompleted: placeCard()

    function placeCard() {
        if (!root.cardContent)
            return
        root.cardContent.parent = clip
        root.cardContent.width = Qt.binding(() => clip.width)
    }
}

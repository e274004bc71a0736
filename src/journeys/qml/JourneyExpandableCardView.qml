pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Cards
import Lumra.Journeys

// The draggable card of a chosen journey, resting at full screen, normal or minimized. It follows the
// finger where its rules say so and snaps, animated, when the finger lifts.
Item {
    id: root

    required property JourneyExpandableCardDrag rules
    // Animations as { duration: milliseconds, easing: an Easing type }.
    property var repositionAnimation: ({ duration: 200, easing: Easing.OutQuad })
    // One item: it fills the card.
    default property Item cardContent: null
    // Where in the card the finger went down.
    property real pressY: 0
    property real pressPadding: 0

    objectName: "journey-expandable-card"

    Item {
        id: card
        objectName: "journey-expandable-card-body"
        y: root.rules.topPadding
        width: root.width
        height: Math.max(0, root.height - y)

        Behavior on y {
            enabled: root.rules.animating
            NumberAnimation {
                duration: root.repositionAnimation.duration
                easing.type: root.repositionAnimation.easing
            }
        }

        PointHandler {
            id: press
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
            onActiveChanged: {
                if (active) {
                    root.pressY = press.point.pressPosition.y
                    root.pressPadding = root.rules.topPadding
                }
            }
        }

        CardDragArea {
            id: dragArea
            anchors.fill: parent
            minimumDistance: 20
            // A drag surface, no control: the card's content is what a screen reader reads.
            Accessible.ignored: true
            onDragChanged: translationY => root.rules.dragChanged(translationY,
                                                                  root.pressPadding + root.pressY + translationY)
            onDragEnded: translationY => root.rules.dragEnded(translationY,
                                                              root.pressPadding + root.pressY + translationY)

            Item {
                id: holder
                anchors.fill: parent
            }
        }
    }

    onCardContentChanged: placeContent()
    Component.onCompleted: placeContent()

    function placeContent() {
        if (!root.cardContent)
            return
        root.cardContent.parent = holder
        root.cardContent.anchors.fill = holder
    }
}

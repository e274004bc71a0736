pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Lumra.Kit
import Lumra.Cards
import Lumra.Journeys

// The draggable card of a chosen journey, resting at full screen, normal or minimized. It follows the
// finger where its rules say so and snaps, animated, when the finger lifts. Without a finger, a screen
// reader's toggle, increase (expand) and decrease (collapse) actions and the keyboard (Return or Space,
// Up and Down) move it between minimized and full screen.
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

    function expand() {
        root.rules.showMap(false)
    }
    function collapse() {
        root.rules.showMap(true)
    }
    function toggle() {
        if (root.rules.isExpanded)
            collapse()
        else
            expand()
    }

    FocusScope {
        id: card
        objectName: "journey-expandable-card-body"
        y: root.rules.topPadding
        width: root.width
        height: Math.max(0, root.height - y)

        Accessible.role: Accessible.Pane
        Accessible.name: Theme.text("accessibility_card")
        Accessible.onToggleAction: root.toggle()
        Accessible.onIncreaseAction: root.expand()
        Accessible.onDecreaseAction: root.collapse()
        activeFocusOnTab: true
        Keys.onReturnPressed: root.toggle()
        Keys.onEnterPressed: root.toggle()
        Keys.onSpacePressed: root.toggle()
        Keys.onUpPressed: root.expand()
        Keys.onDownPressed: root.collapse()

        FocusRing {
            anchors.margins: 2
            radius: 10
            // Not while a control inside the card has the focus.
            shown: card.Window.activeFocusItem === card
        }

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

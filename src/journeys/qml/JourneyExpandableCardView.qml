pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Lumra.Kit
import Lumra.Cards
import Lumra.Journeys

// The draggable card of a chosen journey, resting at full screen, normal or minimized. It follows the
// finger where its rules say so and snaps, animated, when the finger lifts. Without a finger, a
// CardExpander over the grab bar, first in reading order, moves it between minimized and full screen:
// a screen reader hears it by the card's title (else its first heading), expanded or collapsed, with
// the one action that fits; the keyboard presses it with Return, Enter or Space, or Up and Down on it,
// and Page Up and Page Down expand and collapse the card from any control inside it.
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
    // What the card is called where its owner names it; else its expander is read as the first heading
    // the card holds.
    property string title: ""
    // Where the grab bar lies, from the top of the card.
    property real grabBarY: 0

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

    // A control inside that takes the keyboard's focus below the bottom of the screen (a leg's row under
    // the minimized card): the card comes up to full screen, so that what has the focus shows.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.showFocused() }
    }
    function showFocused() {
        const focused = root.Window.activeFocusItem
        if (!focused || root.rules.viewMode === JourneyExpandableCardDrag.FullScreen)
            return
        let inside = focused
        while (inside && inside !== holder)
            inside = inside.parent
        if (inside && focused.mapToItem(root, 0, focused.height).y > root.height)
            root.expand()
    }

    FocusScope {
        id: card
        objectName: "journey-expandable-card-body"
        y: root.rules.topPadding
        width: root.width
        height: Math.max(0, root.height - y)

        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp && !root.rules.isExpanded) {
                root.expand()
                event.accepted = true
            } else if (event.key === Qt.Key_PageDown && root.rules.isExpanded) {
                root.collapse()
                event.accepted = true
            }
        }

        // Over the grab bar, above the card's content.
        CardExpander {
            id: expander
            objectName: "journey-card-expander"
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.grabBarY
            width: 72
            height: 24
            z: 2
            expanded: root.rules.isExpanded
            title: root.title
            content: holder
            name: Theme.text("accessibility_card")
            expandName: Theme.text("accessibility_expand_card")
            collapseName: Theme.text("accessibility_collapse_card")
            onExpandRequested: root.expand()
            onCollapseRequested: root.collapse()
            Keys.onUpPressed: root.expand()
            Keys.onDownPressed: root.collapse()
            // Keys and the ring; what it says and its actions come from its own node, and the drag area
            // under it takes the finger.
            Pressable { tappable: false; onActivated: parent.toggle() }
        }

        Behavior on y {
            enabled: root.rules.settling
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

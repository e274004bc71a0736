pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards

// The bottom card of the stop and car-park details: it starts topPadding below the top of the screen,
// a drag up expands it to just below the filter bar, a drag down collapses it again, and a fling down
// from its collapsed position dismisses it when it may. Lists inside it keep scrolling while they can.
//
// Without a finger: every draggable card has a CardExpander over its grab bar, first in reading order.
// A screen reader hears it by the card's title (else its first heading), expanded or collapsed, with the one action that fits ("Expand"
// or "Collapse"); the keyboard reaches it by Tab and presses it with Return, Enter or Space. Page Up
// and Page Down expand and collapse the card from any control inside it. The expander asks the drag
// rules for the same rest a drag would settle at.
CardContainingView {
    id: root

    // The collapsed position, from the top of the screen.
    required property real topPadding
    // The card's flag: lowered when the card is dismissed; the owner writes it back to its own.
    property bool isPresented: true
    // A function without arguments, run when the card is dismissed by a fling; or null.
    property var closeAction: null
    property bool canDismissWithGesture: true
    // Animations as { duration: milliseconds, easing: an Easing type }.
    property var dismissAnimation: ({ duration: 350, easing: Easing.InOutQuad })
    property var repositionAnimation: ({ duration: 200, easing: Easing.OutQuad })
    // One item: it fills the card.
    default property Item cardContent: null
    // What the card is called where its owner names it ("Journey details"); else its expander is read
    // as the first heading the card holds.
    property string title: ""

    readonly property ExpandableCardDrag dragRules: ExpandableCardDrag {
        id: rules
        initialTopPadding: root.topPadding
        canDismissWithGesture: root.canDismissWithGesture
        onTopPaddingChanged: root.expanded = topPadding < initialTopPadding
        onInitialTopPaddingChanged: root.expanded = topPadding < initialTopPadding
    }
    // Where the card is drawn, animations included.
    readonly property real shownTopPadding: card.shownPadding
    readonly property real shownYOffset: card.shownOffset + card.exitOffset

    objectName: "expandable-card-container"
    alignBottom: true

    // Above its collapsed rest. Kept by the rules' handlers: a binding would read the rules while they
    // place the card.
    property bool expanded: false
    function expand() {
        rules.expand()
    }
    function collapse() {
        rules.collapse()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp && !root.expanded) {
            root.expand()
            event.accepted = true
        } else if (event.key === Qt.Key_PageDown && root.expanded) {
            root.collapse()
            event.accepted = true
        }
    }

    function dismiss() {
        if (typeof root.closeAction === "function")
            root.closeAction()
        root.isPresented = false
        exit.start()
    }

    content: Item {
        id: card

        property real shownPadding: rules.topPadding
        property real shownOffset: rules.yOffset
        property real exitOffset: 0

        Behavior on shownPadding {
            enabled: rules.settling
            NumberAnimation {
                duration: root.repositionAnimation.duration
                easing.type: root.repositionAnimation.easing
            }
        }
        Behavior on shownOffset {
            enabled: rules.settling
            NumberAnimation {
                duration: root.repositionAnimation.duration
                easing.type: root.repositionAnimation.easing
            }
        }
        NumberAnimation {
            id: exit
            target: card
            property: "exitOffset"
            to: root.height
            duration: root.dismissAnimation.duration
            easing.type: root.dismissAnimation.easing
        }

        objectName: "expandable-card"
        width: root.width
        height: Math.max(0, root.height - card.shownPadding)
        transform: Translate { y: card.shownOffset + card.exitOffset }

        // Over the grab bar, above the card's content.
        CardExpander {
            objectName: "expandable-card-expander"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 24
            z: 2
            expanded: root.expanded
            title: root.title
            content: clip
            name: Theme.text("accessibility_card")
            expandName: Theme.text("accessibility_expand_card")
            collapseName: Theme.text("accessibility_collapse_card")
            onExpandRequested: root.expand()
            onCollapseRequested: root.collapse()
            // Keys and the ring; what it says and its actions come from its own node, and the drag area
            // under it takes the finger.
            Pressable { tappable: false; onActivated: parent.toggle() }
        }
        CardDragArea {
            id: dragArea
            objectName: "expandable-card-drag-area"
            anchors.fill: parent
            // What it holds is read inside it, after the expander that names the card; the drag
            // itself is a finger's.
            Accessible.ignored: true
            minimumDistance: 20
            onDragChanged: (translationY) => rules.dragChanged(translationY)
            onDragEnded: (translationY) => {
                if (rules.dragEnded(translationY) === CardDrag.Dismissed)
                    root.dismiss()
            }

            CardCornerClip {
                id: clip
                objectName: "expandable-card-clip"
                anchors.fill: parent
                radius: 20
                corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
            }
        }
    }

    onCardContentChanged: placeCard()
    Component.onCompleted: placeCard()

    function placeCard() {
        if (!root.cardContent)
            return
        root.cardContent.parent = clip
        root.cardContent.anchors.fill = clip
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards

// A bottom card with three rests, minimized, middle (docked) and maximized, between which the user
// drags it; it tells its owner where it settled after each drag. The owner can also collapse it or move
// it to any top padding without a drag. Lengths are points from the top of the screen. Without a
// finger, a CardExpander over the grab bar and Page Up and Page Down move it, as in ExpandableCardView.
CardContainingView {
    id: root

    // The minimized position.
    required property real topPadding
    required property real dockedHeight
    property real topExtraAppendingViewHeight: 0
    property bool hasMiddle: true
    property bool shouldMinimize: true
    // { duration: milliseconds, easing: an Easing type }
    property var repositionAnimation: ({ duration: 200, easing: Easing.OutQuad })
    // A signal without arguments: each emission collapses the card to its minimized position; or null.
    property var collapseCard: null
    // A signal with a length: each emission moves the card to that top padding; or null.
    property var refreshCard: null
    // A function taking an ExpandableDockableCardDrag.PositionMode, told where a drag left the card.
    property var cardPositionCallback: null
    // The height of the screen; the window's unless the owner says otherwise.
    property real screenHeight: root.Window.height > 0 ? root.Window.height : root.height
    // One item: it fills the card.
    default property Item cardContent: null
    // What the card is called where its owner names it ("Journey details"); else its expander is read
    // as the first heading the card holds.
    property string title: ""

    readonly property ExpandableDockableCardDrag dragRules: ExpandableDockableCardDrag {
        id: rules
        initialTopPadding: root.topPadding
        dockerHeight: root.dockedHeight
        topExtraAppendingViewHeight: root.topExtraAppendingViewHeight
        hasMiddle: root.hasMiddle
        shouldMinimize: root.shouldMinimize
        screenHeight: root.screenHeight
        onPositionSettled: (mode) => {
            if (typeof root.cardPositionCallback === "function")
                root.cardPositionCallback(mode)
        }
    }
    // Where the card is drawn, animations included.
    readonly property real shownTopPadding: card.shownPadding

    objectName: "expandable-dockable-card-container"
    alignBottom: false

    function collapse() {
        rules.collapse()
    }
    readonly property bool expanded: rules.topPadding < rules.initialTopPadding
    // From the keyboard or a screen reader: to the top, or back down to the minimized rest; the owner is
    // told as after a drag.
    function expandByUser() {
        rules.moveTo(ExpandableDockableCardDrag.Maximize)
    }
    function collapseByUser() {
        rules.moveTo(ExpandableDockableCardDrag.Minimize)
    }

    // A control inside that takes the keyboard's focus wholly below the bottom of the screen: the card
    // comes up to the top at once, so that what has the focus shows.
    property bool raisingForFocus: false
    readonly property QtObject focusWatch: Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.showFocused() }
    }
    function showFocused() {
        const focused = root.Window.activeFocusItem
        if (!focused)
            return
        let inside = focused
        while (inside && inside !== clip)
            inside = inside.parent
        if (!inside) {
            // A control the raised card covers (the settings, the chips, a marker) goes back into view. The
            // card's own controls beside its content (the expander) are not covered by it, and a card
            // not shown covers nothing.
            let own = focused
            while (own && own !== root)
                own = own.parent
            if (own || !root.visible)
                return
            if (root.expanded && root.covers(focused))
                root.collapseByUser()
            return
        }
        if (rules.topPadding <= rules.fullscreenTopPosX || focused.mapToItem(null, 0, 0).y < root.screenHeight)
            return
        root.raisingForFocus = true
        root.expandByUser()
        root.raisingForFocus = false
    }
    // Whether the card is drawn over the item's middle: the item lies in the card's area, on a branch
    // stacked below the card's where the two meet.
    function covers(item) {
        const middle = item.mapToItem(null, item.width / 2, item.height / 2)
        const top = clip.mapToItem(null, 0, 0)
        if (middle.y < top.y || middle.y > top.y + clip.height || middle.x < top.x || middle.x > top.x + clip.width)
            return false
        const cardBranch = []
        for (let up = root; up; up = up.parent)
            cardBranch.push(up)
        let below = item
        while (below.parent && cardBranch.indexOf(below.parent) < 0)
            below = below.parent
        const meeting = below.parent
        if (!meeting || cardBranch.indexOf(meeting) < 1)
            return false
        const above = cardBranch[cardBranch.indexOf(meeting) - 1]
        if (below.z !== above.z)
            return below.z < above.z
        // Stacked in the order they were added: the first of the two met lies below.
        const siblings = meeting.children
        for (let i = 0; i < siblings.length; ++i) {
            if (siblings[i] === below)
                return true
            if (siblings[i] === above)
                return false
        }
        return false
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp && rules.topPadding > rules.fullscreenTopPosX) {
            root.expandByUser()
            event.accepted = true
        } else if (event.key === Qt.Key_PageDown && root.expanded) {
            root.collapseByUser()
            event.accepted = true
        }
    }
    function refresh(topPadding) {
        rules.refresh(topPadding)
    }

    // The owner's signals the card listens to now.
    property var connectedCollapse: null
    property var connectedRefresh: null
    onCollapseCardChanged: connectRequests()
    onRefreshCardChanged: connectRequests()
    Component.onDestruction: {
        if (root.connectedCollapse)
            root.connectedCollapse.disconnect(root.collapse)
        if (root.connectedRefresh)
            root.connectedRefresh.disconnect(root.refresh)
    }

    function connectRequests() {
        if (root.connectedCollapse !== root.collapseCard) {
            if (root.connectedCollapse)
                root.connectedCollapse.disconnect(root.collapse)
            if (root.collapseCard)
                root.collapseCard.connect(root.collapse)
            root.connectedCollapse = root.collapseCard
        }
        if (root.connectedRefresh !== root.refreshCard) {
            if (root.connectedRefresh)
                root.connectedRefresh.disconnect(root.refresh)
            if (root.refreshCard)
                root.refreshCard.connect(root.refresh)
            root.connectedRefresh = root.refreshCard
        }
    }

    // The card hangs from its top padding and reaches the bottom of the screen.
    content: Item {
        width: root.width
        height: root.height

        Item {
            id: card

            property real shownPadding: rules.topPadding

            Behavior on shownPadding {
                enabled: rules.settling && !root.raisingForFocus
                NumberAnimation {
                    duration: root.repositionAnimation.duration
                    easing.type: root.repositionAnimation.easing
                }
            }

            objectName: "expandable-dockable-card"
            y: card.shownPadding
            width: parent.width
            height: Math.max(0, parent.height - card.shownPadding)

            CardExpander {
                objectName: "expandable-dockable-card-expander"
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
                onExpandRequested: root.expandByUser()
                onCollapseRequested: root.collapseByUser()
                // Keys and the ring; what it says and its actions come from its own node, and the drag area
                // under it takes the finger.
                Pressable { tappable: false; onActivated: parent.toggle() }
            }
            CardDragArea {
                objectName: "expandable-dockable-card-drag-area"
                anchors.fill: parent
                // What it holds is read inside it, after the expander that names the card; the drag
                // itself is a finger's.
                Accessible.ignored: true
                minimumDistance: 20
                onDragChanged: (translationY) => rules.dragChanged(translationY)
                onDragEnded: (translationY) => rules.dragEnded(translationY)

                CardCornerClip {
                    id: clip
                    objectName: "expandable-dockable-card-clip"
                    anchors.fill: parent
                    radius: 10
                    corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
                }
            }
        }
    }

    onCardContentChanged: placeCard()
    Component.onCompleted: {
        placeCard()
        connectRequests()
    }

    function placeCard() {
        if (!root.cardContent)
            return
        root.cardContent.parent = clip
        root.cardContent.anchors.fill = clip
    }
}

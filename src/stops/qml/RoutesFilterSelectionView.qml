pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Stops

// The stop card's strip of route filter capsules: show all, then each route of the stop, scrolling
// sideways in a 44-point band. The keyboard reaches the strip as one stop (the capsule last moved to)
// and moves along it with the arrow keys.
Flickable {
    id: root

    required property PointOfInterestDetailsStore store

    objectName: "routes-filter"
    height: 44
    contentWidth: strip.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // The capsule that Tab reaches.
    property int keyboardIndex: 0

    // Moves the keyboard's focus to the capsule at that index, scrolled into sight.
    function focusCapsule(index) {
        const capsule = capsules.itemAt(index)
        if (!capsule)
            return
        root.keyboardIndex = index
        capsule.forceActiveFocus(Qt.TabFocusReason)
        const left = capsule.x - 16
        const right = capsule.x + capsule.width + 16 - root.width
        if (root.contentX > left)
            root.contentX = Math.max(0, left)
        else if (root.contentX < right)
            root.contentX = Math.min(right, Math.max(0, root.contentWidth - root.width))
    }

    // Not "selection": a delegate's own property of that name would hide it where bindings run as byte code.
    RoutesFilterSelection {
        id: filterSelection
        store: root.store
    }

    Row {
        id: strip
        height: root.height
        spacing: 8

        Repeater {
            id: capsules
            model: filterSelection.capsules
            delegate: RouteFilterView {
                required property var modelData
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                selection: filterSelection
                capsule: modelData
                focusable: index === Math.min(root.keyboardIndex, capsules.count - 1)
                // A choice draws the capsules anew: the focus stays on the one chosen from the keyboard.
                onPressed: if (activeFocus) Qt.callLater(root.focusCapsule, index)
                Keys.onLeftPressed: root.focusCapsule(index - 1)
                Keys.onRightPressed: root.focusCapsule(index + 1)
                onActiveFocusChanged: if (activeFocus) root.focusCapsule(index)
            }
        }
    }
}

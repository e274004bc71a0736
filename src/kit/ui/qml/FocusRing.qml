pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The ring round the control that has the keyboard's focus. Two tones, a dark line inside a light one
// (a light blue inside black in dark), so that one of them stands at 3:1 or more against whatever lies
// under it. It keeps a point clear of the control's edge: an outline the control draws stays in sight,
// apart from the ring, which does not pass for that outline drawn thicker.
// Place it as a child of the control: it fills its parent and shows while the parent has active focus.
// A control that takes the focus in a scrolled list or page is scrolled into sight with its ring, so
// that Tab never moves the focus out of view.
Item {
    id: ring

    // The corner radius of the control it rings.
    property real radius: 8
    // Whether it shows; a control that hands its focus to a child can bind this itself.
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -5
    visible: ring.shown
    z: 1000
    Accessible.ignored: true

    onShownChanged: if (ring.shown) Qt.callLater(ring.bringIntoSight)

    // Every scrolling view round the control, innermost first, moves by the least that shows it whole.
    function bringIntoSight() {
        const control = ring.parent
        if (!ring.shown || !control)
            return
        for (let view = control.parent; view; view = view.parent) {
            if (!(view instanceof Flickable))
                continue
            const box = ring.mapToItem(view.contentItem, 0, 0, ring.width, ring.height)
            view.contentY = ring.scrolledTo(view.contentY, view.height, view.originY, view.contentHeight,
                                            box.y, box.height)
            view.contentX = ring.scrolledTo(view.contentX, view.width, view.originX, view.contentWidth,
                                            box.x, box.width)
        }
    }
    function scrolledTo(offset, shown, origin, length, start, size) {
        if (start >= offset && start + size <= offset + shown)
            return offset
        let to = offset
        if (start + size > offset + shown)
            to = start + size - shown
        if (start < to)
            to = start
        return Math.max(origin, Math.min(to, origin + Math.max(0, length - shown)))
    }

    Rectangle {
        anchors.fill: parent
        radius: ring.radius + 5
        color: "transparent"
        border.width: 4
        border.color: Theme.colors.FocusRingHalo
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: ring.radius + 4
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.FocusRing
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The ring round the control that has the keyboard's focus. Two tones, a dark line inside a light one
// (swapped in dark), so that one of them stands at 3:1 or more against whatever lies under it.
// Place it as a child of the control: it fills its parent and shows while the parent has active focus.
Item {
    id: ring

    // The corner radius of the control it rings.
    property real radius: 8
    // Whether it shows; a control that hands its focus to a child can bind this itself.
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -4
    visible: ring.shown
    z: 1000
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: ring.radius + 4
        color: "transparent"
        border.width: 4
        border.color: Theme.colors.FocusRingHalo
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: ring.radius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.FocusRing
    }
}

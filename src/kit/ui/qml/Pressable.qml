pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// Makes its parent a control that a person presses. Place it inside the control, which keeps its own
// look, objectName and Accessible.name (and description):
//     Text { objectName: "retry-button"; text: ...; Accessible.name: text
//            Pressable { radius: 4; onActivated: store.retry() } }
// A tap, Return, Enter or Space while the control has the keyboard's focus, and a screen reader's
// press or toggle all end in activated(); a disabled or hidden control does nothing by any of them, is
// reported disabled and leaves the Tab order. It gives the control its accessible role (role, a button
// by default) and a place in the Tab order (focusable), and draws the focus ring round it.
PressHandler {
    id: press

    // The corner radius of the control, for the ring.
    property real radius: 8
    // How far beyond the control's edges a tap still presses it.
    property real tapMargin: 0
    // False where the control takes its taps itself and calls activate().
    property bool tappable: true
    // What the ring goes round: the control's frame, or a part of it among its children (its circle).
    property Item ringAround: press
    // Whether a finger is down on it.
    readonly property bool pressed: area.pressed
    // True while the activation a tap brought runs, for a control that answers a tap otherwise than
    // a key or a screen reader's press.
    readonly property bool tapping: area.tapping
    readonly property alias ring: ring

    anchors.fill: parent
    // Under the control's own children: a control inside it takes its own taps.
    z: -1

    FocusRing {
        id: ring
        radius: press.radius
    }
    MouseArea {
        id: area
        anchors.margins: -press.tapMargin
        z: press.z
        visible: press.tappable
        enabled: press.tappable
        property bool tapping: false
        onClicked: {
            tapping = true
            press.activate()
            tapping = false
        }
    }
    // Both go among the control's own children once it is known, the ring over them and the tap area
    // with this item: the tap area stands for the control it lies in. Anchored before, each would be
    // anchored to an item that is not yet its sibling.
    Component.onCompleted: {
        ring.parent = press.parent
        ring.anchors.fill = Qt.binding(() => press.ringAround)
        area.parent = press.parent
        area.anchors.fill = press
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// One layer of the map screen: the whole screen, holding its card while the screen's rules show it.
// A sliding slot moves its card in from the bottom edge and back out with the card animation; a fading
// slot shows and hides it in place; a card that leaves stays until it is out of sight.
// The keyboard: when the card opens, the focus goes to its first control and Tab stays among its
// controls; Escape presses its close or back control; when it closes, the focus goes back to the
// control that opened it. A card's own Escape handler, where it has one, comes first. A card that is
// part of its screen takes the focus as it comes in only where the focus is on nothing (the control
// that had it went with the card that closed).
FocusScope {
    id: slot

    required property bool shown
    required property Component card
    property bool slides: false
    property bool fades: false
    property int duration: 300
    property int easing: Easing.InQuad
    readonly property alias item: loader.item
    // The card is shown and has finished coming in.
    readonly property bool isIn: shown && loader.status === Loader.Ready && loader.hidden === 0
    // Whether the card takes the focus when it opens and keeps Tab inside; a card that is part of its
    // screen (the home card) does neither.
    property alias keepsTab: fence.fenced
    // The control that Escape presses, when it lies outside the card (a back button over the map);
    // without it, the card's own close or back control.
    property Item escapeControl: null

    anchors.fill: parent

    function enterCard() {
        if (slot.keepsTab && slot.shown && loader.status === Loader.Ready)
            fence.enter()
    }
    // The first time a card that is part of its screen shows, the screen places the focus itself.
    property bool shownBefore: false
    function comeBack() {
        if (slot.keepsTab)
            slot.enterCard()
        else if (slot.shown && loader.status === Loader.Ready && slot.shownBefore)
            fence.takeLostFocus()
        slot.shownBefore = slot.shownBefore || slot.shown
    }

    onShownChanged: shown ? Qt.callLater(slot.comeBack) : fence.leave()

    Loader {
        id: loader
        width: slot.width
        height: slot.height
        // How far out of sight the card is, as a share of the slot: only showing and hiding move it,
        // so the slot taking its size at start-up slides nothing.
        property real hidden: slot.shown ? 0 : 1

        y: slot.fades ? 0 : hidden * slot.height
        // A card on its way out takes neither the focus nor a press.
        enabled: slot.shown
        opacity: slot.fades ? 1 - hidden : 1
        active: slot.card !== null && (slot.shown || hidden < 1)
        sourceComponent: slot.card
        onLoaded: Qt.callLater(slot.enterCard)

        Behavior on hidden {
            enabled: slot.slides || slot.fades
            NumberAnimation {
                duration: slot.duration
                easing.type: slot.easing
            }
        }
    }

    // After the loader: the card is the slot's first child.
    FocusFence {
        id: fence
        // A slot whose card has gone keeps no Tab in.
        enabled: slot.shown
        companion: slot.escapeControl
        escapeAction: FocusFence.PressesClose
    }
}

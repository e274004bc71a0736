pragma ComponentBehavior: Bound
import QtQuick

// One layer of the map screen: the whole screen, holding its card while the screen's rules show it.
// A sliding slot moves its card in from the bottom edge and back out with the card animation; a fading
// slot shows and hides it in place; a card that leaves stays until it is out of sight.
Item {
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

    anchors.fill: parent

    Loader {
        id: loader
        width: slot.width
        height: slot.height
        // How far out of sight the card is, as a share of the slot: only showing and hiding move it,
        // so the slot taking its size at start-up slides nothing.
        property real hidden: slot.shown ? 0 : 1

        y: slot.fades ? 0 : hidden * slot.height
        opacity: slot.fades ? 1 - hidden : 1
        active: slot.card !== null && (slot.shown || hidden < 1)
        sourceComponent: slot.card

        Behavior on hidden {
            enabled: slot.slides || slot.fades
            NumberAnimation {
                duration: slot.duration
                easing.type: slot.easing
            }
        }
    }
}

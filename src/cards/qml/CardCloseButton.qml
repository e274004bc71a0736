pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The round close button of a card header. Runs its action on every tap, and on Return, Enter or
// Space; Escape inside its card presses it too.
Item {
    id: root

    // A function without arguments.
    required property var action
    // What the card's slot presses on Escape.
    readonly property bool closesCard: true

    objectName: "card-close-button"
    implicitWidth: 20
    implicitHeight: 20

    Accessible.name: Theme.text("shared_close")

    function run() {
        if (typeof root.action === "function")
            root.action()
    }

    TintedImage {
        objectName: "card-close-button-image"
        anchors.fill: parent
        source: Theme.symbol("xmark.circle.fill")
        // The greyed colour of a favourite star that is off.
        color: "#A4ACBF"
        opacity: tap.pressed ? 0.4 : 1.0
    }

    Pressable { id: tap; radius: 10; onActivated: root.run() }
}

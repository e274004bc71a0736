pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The round back button floating over the map at the top left of a card. It is never animated: it
// stays put while the card beneath it moves. Return, Enter and Space press it; Escape inside its card
// does too.
Item {
    id: root

    // A function without arguments.
    required property var action
    // What the card's slot presses on Escape.
    readonly property bool closesCard: true

    objectName: "map-card-back-button"
    // The leading gap, then the 43 by 40 label; the button sits 2 points above its slot.
    implicitWidth: 16 + 43
    implicitHeight: 40 - 2

    Accessible.name: Theme.text("shared_back")

    function run() {
        if (typeof root.action === "function")
            root.action()
    }

    Item {
        id: label
        objectName: "map-card-back-button-label"
        x: 16
        y: -2
        width: 43
        height: 40

        // The circle fits the label's height, so the chevron, centred in the narrower 40-point frame,
        // sits a little left of the circle's centre.
        SoftShadow {
            x: (43 - 40) / 2
            width: 40
            height: 40
            color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                           Theme.colors.appTextColor.b, 0.22)
            radius: 20
            blur: 4
            offsetY: 2
        }
        Rectangle {
            objectName: "map-card-back-button-circle"
            x: (43 - 40) / 2
            width: 40
            height: 40
            radius: 20
            antialiasing: true
            color: Theme.colors.appSystemBackground
        }
        TintedImage {
            objectName: "map-card-back-button-chevron"
            x: (40 - width) / 2
            y: (40 - height) / 2
            width: 22
            height: 22
            source: Theme.symbol("chevron.left")
            color: Theme.colors.appTextColor
            opacity: tap.pressed ? 0.4 : 1.0
        }
    }
    Item {
        id: circleFrame
        x: label.x + (43 - 40) / 2
        y: label.y
        width: 40
        height: 40
    }
    // On the label, in the button itself: the tap is the named button's. The ring goes round the
    // circle, not the button's wider frame.
    Pressable {
        id: tap
        anchors.fill: label
        radius: 20
        ringAround: circleFrame
        onActivated: root.run()
    }
}

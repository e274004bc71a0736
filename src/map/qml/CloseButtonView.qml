pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The close button of the map legends: "OK" in capitals across the whole width of the panel.
Item {
    id: root

    readonly property string title: Theme.text("shared_ok").toUpperCase()

    signal tapped()
    // What the legend's screen presses on Escape.
    readonly property bool closesCard: true
    function run() { root.tapped() }

    objectName: "legend-close-button"
    implicitHeight: label.implicitHeight + 32

    Accessible.name: root.title
    // Inside the button, which takes the panel's whole width and lower edge: the ring stays within the
    // panel, its corners round the panel's 12-point ones.
    Pressable {
        id: tap
        radius: 12 - 4 - 5
        ring.anchors.margins: 4
        onActivated: root.tapped()
    }

    Text {
        id: label
        objectName: "legend-close-button-title"
        anchors.fill: parent
        anchors.margins: 16
        text: root.title
        font: Theme.font(16, "regular")
        color: Legends.colors.modelActionColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: tap.pressed ? 0.4 : 1.0
    }
}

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

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.onPressAction: root.tapped()
    activeFocusOnTab: true
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()
    // Inside the button, which takes the panel's whole width and lower edge: the ring stays within the
    // panel, its corners round the panel's 12-point ones.
    FocusRing {
        anchors.margins: 4
        radius: 12 - 4 - 5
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

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.tapped()
    }
}

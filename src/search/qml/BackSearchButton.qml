pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The round back button at the top of the search screens: a chevron on a 40-point disc with a soft
// shadow.
Item {
    id: root

    required property var action
    // What Escape in the search presses.
    readonly property bool closesCard: true

    function run() {
        root.action()
    }

    width: 40
    height: 40

    Accessible.name: Theme.text("shared_back")

    BlurredShadow {
        anchors.fill: disc
        source: disc
        color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.22)
        radius: 4
        verticalOffset: 2
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: 20
        color: Theme.colors.appSystemBackground
        // The software scene graph draws no shadow: a faint ring stands in for it.
        border.width: GraphicsInfo.api === GraphicsInfo.Software ? 1 : 0
        border.color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.22)
    }
    TintedImage {
        anchors.centerIn: parent
        width: 14
        height: 14
        source: Theme.symbol("chevron.left")
        color: Theme.colors.appTextColor
    }
    Pressable { radius: 20; onActivated: root.run() }
}

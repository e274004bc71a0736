pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The round face of a floating map button: the app's background with a soft shadow.
Item {
    width: 40
    height: 40

    SoftShadow {
        anchors.fill: parent
        color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.22)
        radius: 20
        blur: 4
        offsetY: 2
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        antialiasing: true
        color: Theme.colors.appSystemBackground
    }
}

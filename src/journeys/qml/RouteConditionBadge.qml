pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The label of a planned journey: its icon and text in the condition's colour.
Row {
    id: root

    // {text, icon, lightColor, darkColor}
    required property var badge
    readonly property color tint: Theme.isDark ? badge.darkColor : badge.lightColor

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: badge.text

    TintedImage {
        anchors.verticalCenter: parent.verticalCenter
        source: root.badge.icon
        color: root.tint
        width: 10
        height: 10
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.badge.text
        font: Theme.font(12)
        color: root.tint
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A section header of the settings panel: the title in capitals over a thin separator.
Column {
    id: root

    required property string title

    objectName: "settings-content-header"
    width: parent ? parent.width : 300
    spacing: 8

    Text {
        objectName: "settings-content-header-title"
        text: root.title.toUpperCase()
        font: Theme.font(13, "regular")
        color: Theme.colors.secondaryAppTextColor
        // Read as the words, not spelled out as capitals.
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
    Rectangle {
        objectName: "settings-content-header-divider"
        width: parent.width
        height: 1
        color: Theme.isDark ? "#38383a" : "#c6c6c8"
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A centred error title with an optional second line, across the full width.
Column {
    id: root

    required property string text
    // An optional text; null shows the title line only.
    property var subtext: null

    width: parent ? parent.width : 390
    spacing: 8

    Text {
        objectName: root.objectName + "-title"
        width: root.width
        text: root.text
        font: Theme.font(12, "bold")
        color: Theme.colors.secondaryAppTextColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize + 5
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: root.objectName + "-subtext"
        readonly property bool shown: typeof root.subtext === "string"
        visible: shown
        width: root.width
        text: shown ? root.subtext : ""
        font: Theme.font(16, "regular")
        color: Theme.colors.secondaryAppTextColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize + 5
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

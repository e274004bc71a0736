pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The window of an outside service (help articles, bug reports) as the app's stand-in draws it: the
// page's title, a close button and a message saying what this build cannot show. It takes every tap.
// The keyboard's focus goes into it as it opens and back to what opened it as it closes; Tab stays in it
// and Escape closes it, and nothing under it.
FocusScope {
    id: root

    required property string title
    required property string message
    property real topInset: 0

    signal closed()

    FocusFence {
        id: fence
        escapeAction: FocusFence.Signals
        onEscaped: root.closed()
    }
    Component.onCompleted: Qt.callLater(fence.enter)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.appSystemBackground
    }

    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    Text {
        objectName: root.objectName + "-title"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.topInset + 16
        width: parent.width - 2 * 88
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.title
        color: Theme.colors.appTextColor
        font: Theme.font(16, "semibold")
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        objectName: root.objectName + "-close"
        x: parent.width - width - 16
        y: root.topInset + 16
        text: Theme.capitalized(Theme.text("shared_close"))
        color: ShellTheme.colors.highlightLinkColor
        font: Theme.font(16, "regular")
        Accessible.name: text
        Pressable { radius: 4; tapMargin: 8; onActivated: root.closed() }
    }
    Text {
        objectName: root.objectName + "-message"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.message
        color: Theme.colors.secondaryAppTextColor
        font: Theme.font(15, "regular")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

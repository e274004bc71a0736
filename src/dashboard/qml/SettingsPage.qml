pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Dashboard

// The page the settings panel sits on over the map screen: the app's background, a back button at the
// top, and the panel scrolling below it with 16 points each side. Escape leaves it as the back button
// does, and the panel scrolls to the control the keyboard's focus reaches.
FocusScope {
    id: root

    required property SettingDashBoard panel
    property real topInset: 0
    property alias color: background.color
    signal backRequested()

    objectName: "settings-page"
    Keys.onEscapePressed: root.backRequested()

    Rectangle {
        id: background
        anchors.fill: parent
        color: Theme.colors.appSystemBackground
    }

    MapCardBackButton {
        id: back
        objectName: "settings-back-button"
        y: root.topInset + 8
        action: () => root.backRequested()
    }
    Flickable {
        id: scroll
        objectName: "settings-scroll"
        anchors.top: back.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        SettingDashBoardView {
            id: content
            width: parent.width
            panel: root.panel
        }
    }

    // The control that takes the keyboard's focus is scrolled wholly into view.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            let inside = item
            while (inside && inside !== content)
                inside = inside.parent
            if (!inside)
                return
            const box = item.mapToItem(content, 0, 0, item.width, item.height)
            if (box.y < scroll.contentY)
                scroll.contentY = Math.max(0, box.y - 8)
            else if (box.y + box.height > scroll.contentY + scroll.height)
                scroll.contentY = Math.min(scroll.contentHeight - scroll.height,
                                           box.y + box.height + 8 - scroll.height)
        }
    }
}

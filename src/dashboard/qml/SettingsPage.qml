pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Dashboard

// The page the settings panel sits on over the map screen: the app's background, a back button at the
// top, and the panel scrolling below it with 16 points each side.
Rectangle {
    id: root

    required property SettingDashBoard panel
    property real topInset: 0
    signal backRequested()

    objectName: "settings-page"
    color: Theme.colors.appSystemBackground

    MapCardBackButton {
        id: back
        objectName: "settings-back-button"
        y: root.topInset + 8
        action: () => root.backRequested()
    }
    Flickable {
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
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.App
import Lumra.Dashboard

Item {
    id: slotView
    required property MapPresentationScreen screenView

    SettingsPage {
        anchors.fill: parent
        panel: MapScreen.settingsPanel
        topInset: slotView.screenView.safeAreaTop
        onBackRequested: slotView.screenView.screen.closeSettings()
    }
}

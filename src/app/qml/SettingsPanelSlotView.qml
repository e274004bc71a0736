pragma ComponentBehavior: Bound
import QtQuick
import Lumra.App
import Lumra.Dashboard

Item {
    id: slotView
    required property MapPresentationScreen screenView

    SettingsPage {
        anchors.fill: parent
        // Under the home card's sheet it is neither seen whole nor read.
        visible: !slotView.screenView.homeSheetShown
        panel: slotView.screenView.mapScreen.settingsPanel
        topInset: slotView.screenView.safeAreaTop
        onBackRequested: slotView.screenView.screen.actions.closeSettings()
    }
}

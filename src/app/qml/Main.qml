pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The app's only window, phone sized, hosting the root view.
Window {
    id: root

    required property AppHostingController controller

    objectName: "rootWindow"
    width: 390
    height: 844
    visible: true
    title: Edition.displayName
    color: Theme.colors.appSystemBackground

    AppHostingView {
        anchors.fill: parent
        controller: root.controller
    }
}

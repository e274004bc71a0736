pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The "vesk" edition's launch screen: its background, the maker's logo in the middle and the white
// by-maker logo near the bottom.
Item {
    objectName: "launch-screen-veska"

    Image {
        anchors.fill: parent
        source: Theme.image("veska_launchscreen_bg")
        sourceSize.height: 1688
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        objectName: "launch-screen-veska-logo"
        anchors.centerIn: parent
        width: 220
        height: 80
        source: Theme.image("corvandelwen_logo")
        sourceSize.width: 440
        fillMode: Image.PreserveAspectFit
    }
    Image {
        objectName: "launch-screen-veska-maker-logo"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        width: 123
        height: 24
        source: Theme.image("by-corvandelwen-logo-white")
        sourceSize.width: 246
        fillMode: Image.PreserveAspectFit
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The "qorin" edition's launch screen: its background, its logo and the maker's logo below.
Item {
    objectName: "launch-screen-qorin"

    Image {
        anchors.fill: parent
        source: Theme.image("qorin_launchscreen_bg")
        sourceSize.height: 1688
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        objectName: "launch-screen-qorin-logo"
        anchors.centerIn: parent
        width: 200
        height: 64
        source: Theme.image("QORIN_logo")
        sourceSize.width: 400
        fillMode: Image.PreserveAspectFit
    }
    Image {
        objectName: "launch-screen-qorin-maker-logo"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 64
        width: 123
        height: 24
        source: Theme.image("by-corvandelwen-logo")
        sourceSize.width: 246
        fillMode: Image.PreserveAspectFit
    }
}

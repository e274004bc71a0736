pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// What stands in for the map screen while the app waits for the in-app messenger: the edition's
// colour in "qorin", the splash background with the maker's logos in "vesk", nothing otherwise.
Item {
    id: root

    objectName: "placeholder-loading-page"

    Rectangle {
        objectName: "placeholder-loading-qorin"
        anchors.fill: parent
        visible: Edition.isQorin
        color: ShellTheme.colors.blue
    }

    Item {
        objectName: "placeholder-loading-vesk"
        anchors.fill: parent
        visible: Edition.isVesk

        Image {
            anchors.fill: parent
            source: Theme.image("veska_launchscreen_bg")
            sourceSize.height: 1688
            fillMode: Image.PreserveAspectCrop
        }
        Image {
            objectName: "placeholder-loading-vesk-logo"
            anchors.centerIn: parent
            height: Math.min(implicitHeight, parent.height)
            source: Theme.image("corvandelwen_logo")
            fillMode: Image.PreserveAspectFit
        }
        Image {
            objectName: "placeholder-loading-vesk-maker-logo"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 48
            width: 123
            height: 24
            source: Theme.image("by-corvandelwen-logo-white")
            sourceSize.width: 246
            fillMode: Image.Stretch
        }
    }
}

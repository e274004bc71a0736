pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The animated splash of the "qorin" and "vesk" editions: the edition's background, the maker's logo
// in "qorin", and the edition's animated image, cleared 1.5 s ("qorin") or 1.1 s ("vesk") after the
// image comes on screen.
Item {
    id: root

    // The root state whose splash flag this splash clears.
    required property AppContainerViewState viewState

    readonly property bool qorin: Edition.isQorin
    readonly property bool vesk: Edition.isVesk
    readonly property string gifName: vesk ? "splash-veltrix-transparent" : "qorin_animation_logo"
    readonly property int delayMs: vesk ? 1100 : 1500

    objectName: "animated-qorin-splash-screen"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    // The background is 16 points taller than the screen and centred on it, so it reaches 8 points
    // past the bottom edge; the maker's logo sits 64 points above the background's bottom, then 16 higher.
    Item {
        anchors.fill: parent

        Image {
            id: background
            objectName: "splash-background"
            anchors.centerIn: parent
            width: parent.width
            height: parent.height + 16
            source: Theme.image(root.qorin ? "qorin_launchscreen_bg" : "veska_launchscreen_bg")
            sourceSize.height: 1720
            fillMode: Image.PreserveAspectCrop
        }
        Image {
            objectName: "splash-maker-logo"
            visible: root.qorin
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: background.bottom
            anchors.bottomMargin: 64 + 16
            width: 123
            height: 24
            source: Theme.image("by-corvandelwen-logo")
            sourceSize.width: 246
            fillMode: Image.Stretch
        }
    }

    GIFPlayerViewRepresentable {
        objectName: "splash-animated-image"
        anchors.fill: parent
        gifName: root.gifName
        contentMode: root.vesk ? GIFPlayerViewRepresentable.ScaleAspectFill : GIFPlayerViewRepresentable.ScaleAspectFit
    }

    SplashClock {
        viewState: root.viewState
        delayMs: root.delayMs
    }
}

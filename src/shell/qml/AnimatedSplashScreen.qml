pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Shell

// The main edition's animated splash: the static splash, cleared 3.0 s after it appears.
Item {
    id: root

    // The owner of the flag this splash clears, and the flag's name.
    required property QtObject presentedTarget
    property string presentedProperty: "showAnimatedSplash"

    objectName: "animated-splash-screen"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    // Scheduled at each appearance and never cancelled.
    Component.onCompleted: Shell.writeAfter(3000, presentedTarget, presentedProperty, false, "Splash Screen Complete")

    StaticSplashScreen {
        anchors.fill: parent
    }
}

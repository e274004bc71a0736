pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The main edition's launch screen: the logo on the app's background.
Rectangle {
    objectName: "launch-screen"
    color: Theme.colors.appSystemBackground

    Image {
        objectName: "launch-screen-logo"
        anchors.centerIn: parent
        width: 180
        height: 48
        // The wordmark in the text colour of the appearance.
        source: Theme.image(Theme.isDark ? "Lumra_Logo_dark" : "Lumra_Logo")
        sourceSize.width: 360
        fillMode: Image.PreserveAspectFit
    }
}

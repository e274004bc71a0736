pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Shell

// The edition's launch screen, full screen, until the root state clears the static splash. A launch
// screen that cannot be opened leaves an empty view.
Item {
    id: root

    required property Analytics analytics

    objectName: "static-splash-screen"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: root.analytics.trackScreen("lumra:splash:home")

    Loader {
        objectName: "static-splash-content"
        anchors.fill: parent
        source: "qrc:/Lumra/Shell/" + Edition.launchScreenName + ".qml"
    }
}

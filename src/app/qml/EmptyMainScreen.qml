pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The main screen while the map and its cards are not built: the app's background.
Rectangle {
    objectName: "empty-main-screen"
    color: Theme.colors.appSystemBackground
}
